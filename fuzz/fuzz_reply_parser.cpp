// libFuzzer entry point for everything that reads a controller's replies.
//   fuzz_reply_parser -max_total_time=600 corpus/
#include "support/ReplyParserExercise.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_reply_parser";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv); // the port's timer wants one
    exerciseReplyParser(data, size);
    return 0;
}
