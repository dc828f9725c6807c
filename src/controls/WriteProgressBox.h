#pragma once

#include <QWidget>

class PollLoop;
class QProgressBar;

// The write progress box: a layer over the application window, shown while
// writes wait for their replies, its bar stepping towards the time-out.
class WriteProgressBox : public QWidget
{
    Q_OBJECT

public:
    explicit WriteProgressBox(QWidget *parent = nullptr);

    // Shows, steps and hides with the poll loop's write progress.
    void Follow(PollLoop *loop);
    QProgressBar *bar() const { return _bar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QProgressBar *_bar;
};
