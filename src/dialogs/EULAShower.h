#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

// Shows the end-user agreement and reports the user's answer. What an answer
// leads to is up to whoever opened the dialog, which also closes it: the
// dialog stays open after either button.
class EULAShower : public QDialog
{
    Q_OBJECT
public:
    // The agreement ships inside the application, so a name resolves here.
    static constexpr QLatin1StringView EULA_DIR{":/"};
    static constexpr QLatin1StringView EULA_FILE{"EULA.txt"};

    explicit EULAShower(QWidget *parent = nullptr);

    // Starts loading the named file; the text appears once it has loaded. A
    // file that cannot be read leaves the text empty, and the buttons still work.
    void setEULAFile(const QString &name);

    // Room for lines of a comfortable length in the dialog's font, within
    // the screen.
    QSize sizeHint() const override;

    // Puts the dialog, its frame included, over `frame` (global coordinates);
    // once it is shown the window manager's frame is known and taken off.
    void PlaceOver(const QRect &frame);

signals:
    // "EULA_ACCEPT" and "EULA_DECLINE".
    void eulaAccept();
    void eulaDecline();

public slots:
    // Escape and the window's close button answer nothing, so they leave the
    // agreement up until one of the buttons is pressed.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadText(const QString &path);
    void applyPlace();

    QTextEdit *_eulaTxt;
    QPushButton *_acceptBtn;
    QPushButton *_declineBtn;
    QRect _place;
};
