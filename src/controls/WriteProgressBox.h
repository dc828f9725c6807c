#pragma once

#include <QSize>
#include <QWidget>

class PollLoop;
class QProgressBar;

// The write progress box: a layer over the application window, shown while
// writes wait for their replies, its bar stepping towards the time-out.
class WriteProgressBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize LEAST{300, 80};

    explicit WriteProgressBox(QWidget *parent = nullptr);

    // Shows, steps and hides with the poll loop's write progress.
    void Follow(PollLoop *loop);
    QProgressBar *bar() const { return _bar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void place();
    // Its least size, or as much more as its font needs.
    void fitToFont();

    QProgressBar *_bar;
};
