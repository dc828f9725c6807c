// The least a client in a Qt event loop can spend on one request: COUNT
// back-to-back 100-register reads on one loopback connection, the request
// sent with one send call and the reply taken with one receive call when the
// socket's notifier fires, with nothing decoded and no link around it.
// bench/run_callgrind.sh counts it beside link_client to show how much of a
// request is the event loop's own.
//
//   event_loop_floor --port P --count N

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    int port = 0;
    long count = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--port"))
            port = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--count"))
            count = std::atol(argv[i + 1]);
    }
    if (port <= 0 || port > 65535 || count < 0 || count > 10'000'000) {
        std::fprintf(stderr, "usage: event_loop_floor --port P --count N\n");
        return 2;
    }
    QCoreApplication app(argc, argv);

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) < 0) {
        std::perror("connect");
        return 1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    // A read of 100 registers at 4101 (address 4100), unit 1.
    std::array<unsigned char, 12> request{0, 0, 0, 0, 0, 6, 1, 3, 0x10, 0x04, 0, 100};
    std::array<char, 512> reply{};
    long done = 0;
    int status = 0;
    const auto send = [&] {
        request[0] = char(done >> 8);
        request[1] = char(done);
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
            status = 1;
            app.exit(1);
        }
    };
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        if (::recv(fd, reply.data(), reply.size(), MSG_DONTWAIT) <= 0) {
            status = 1;
            app.exit(1);
            return;
        }
        if (++done >= count) {
            app.exit(0);
            return;
        }
        send();
    });
    // A timer runs, as in any application that keeps time-outs.
    QTimer::singleShot(120'000, &app, [&] {
        status = 1;
        app.exit(1);
    });
    if (count > 0) {
        send();
        app.exec();
    }
    ::close(fd);
    return status;
}
