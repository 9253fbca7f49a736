// Fake serial and Wi-Fi transports for the link manager tests, each with an optional
// controller behind it that answers the handshake.
#pragma once

#include "link/frame_codec.h"
#include "link/link_transports.h"

#include <QByteArrayList>
#include <QStringList>
#include <functional>
#include <optional>

namespace tz58::test
{

inline QByteArray handshakeFrame()
{
    return Fun_BuildFrame(QByteArray(3, char(HandshakeCode)));
}
inline QByteArray handshakeReply()
{
    return Fun_BuildFrame(QByteArray(1, char(HandshakeCode)) + QByteArray::fromHex("01"));
}

class FakeSerial : public tz58::SerialTransport
{
public:
    bool Fun_OpenPort(int port, const QString &baud, const QString &dataBits, const QString &stopBits,
                      const QString &parity) override
    {
        Fun_ClosePort();
        opens << QStringLiteral("%1 %2 %3%4%5").arg(port).arg(baud, dataBits, stopBits, parity);
        baud_ = baud;
        open_ = !openFails;
        return open_;
    }
    void Fun_ClosePort() override
    {
        if (open_)
            ++closes;
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    LinkProblemReport openProblem() const override { return openFails ? problem : LinkProblemReport{}; }
    QByteArray readReceived(qsizetype maxBytes) override
    {
        lastReadMax = maxBytes;
        QByteArray out = incoming.left(maxBytes);
        incoming.remove(0, out.size());
        return out;
    }
    bool readyForFrame() const override { return true; }
    void sendFrame(const QByteArray &frame) override
    {
        if (!open_)
            return;
        frames << frame;
        // A controller at another baud rate hears the frame as noise and answers with noise.
        if (controllerBaud && frame == handshakeFrame())
            incoming += *controllerBaud == baud_ ? handshakeReply() : QByteArray::fromHex("FE00E0");
    }

    std::optional<QString> controllerBaud;
    bool openFails = false;
    LinkProblemReport problem; // what a failed open reports
    QStringList opens;         // "port baud bits stop parity"
    int closes = 0;
    QByteArrayList frames;
    QByteArray incoming;
    qsizetype lastReadMax = 0;

private:
    bool open_ = false;
    QString baud_;
};

class FakeWifi : public tz58::WifiTransport
{
public:
    bool connectToController(const QString &host, const QString &port) override
    {
        calls << QStringLiteral("connect %1:%2").arg(host, port);
        if (connected)
            return false;
        connected = reachable;
        return true;
    }
    void closeSocket() override
    {
        calls << QStringLiteral("close");
        connected = false;
    }
    LinkProblemReport connectProblem() const override { return problem; }
    bool isLinkOpen() const override { return connected; }
    bool readyForFrame() const override { return true; }
    void sendFrame(const QByteArray &frame) override
    {
        if (!connected)
            return;
        frames << frame;
        if (controller && frame == handshakeFrame())
            controller(handshakeReply());
    }

    bool reachable = true;
    bool connected = false;
    LinkProblemReport problem; // what the socket reports after a connect
    QStringList calls;
    QByteArrayList frames;
    // The controller's answer goes here (the test hands it to the protocol).
    std::function<void(const QByteArray &)> controller;
};

} // namespace tz58::test
