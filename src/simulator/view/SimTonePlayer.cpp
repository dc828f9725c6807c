#include "simulator/view/SimTonePlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include "simulator/engine/SimTone.h"

SimTonePlayer::SimTonePlayer(QObject *parent) : QObject(parent) {}

SimTonePlayer::~SimTonePlayer()
{
    finish();
}

void SimTonePlayer::play(double volume)
{
    finish();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(SimTone::SAMPLE_RATE);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;

    const std::vector<qint16> samples = SimTone::samples(volume);
    _pcm = QByteArray(reinterpret_cast<const char *>(samples.data()), qsizetype(samples.size() * sizeof(qint16)));
    _buffer = new QBuffer(&_pcm, this);
    _buffer->open(QIODevice::ReadOnly);
    _sink = new QAudioSink(device, format, this);
    connect(_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // Idle: every sample is out; Stopped: the output failed or went away.
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            QMetaObject::invokeMethod(this, &SimTonePlayer::finish, Qt::QueuedConnection);
    });
    _sink->start(_buffer);
}

void SimTonePlayer::finish()
{
    if (_sink) {
        _sink->disconnect(this);
        _sink->stop();
        _sink->deleteLater();
        _sink = nullptr;
    }
    if (_buffer) {
        _buffer->deleteLater();
        _buffer = nullptr;
    }
}
