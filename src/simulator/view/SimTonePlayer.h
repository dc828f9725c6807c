#pragma once

#include <QByteArray>
#include <QObject>

class QAudioSink;
class QBuffer;

// Sounds the panel's tone on the default audio output. Where there is none
// (a build machine, a muted session) or it takes no 16-bit mono samples,
// playing does nothing: the simulator goes on without its sound.
class SimTonePlayer : public QObject
{
    Q_OBJECT

public:
    explicit SimTonePlayer(QObject *parent = nullptr);
    ~SimTonePlayer() override;

public slots:
    // A new tone cuts short the one still sounding.
    void play(double volume);

private:
    void finish();

    QAudioSink *_sink = nullptr;
    QBuffer *_buffer = nullptr;
    QByteArray _pcm;
};
