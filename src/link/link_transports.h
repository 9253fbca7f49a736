// The two kinds of link as the link manager sees them. SerialPort and WifiClient implement
// them over the real port and socket; tests put fakes in their place.
#pragma once

#include "link/frame_transport.h"

#include <QByteArray>
#include <QString>

namespace tz58
{

// Why the last open of a port or connect of a socket gave no working link, as far as the
// operating system told.
enum class LinkProblem {
    None,
    // Socket connects.
    Refused,
    HostNotFound,
    Unreachable,
    TimedOut,
    ClosedByPeer,
    OtherSocketError,
    // Serial opens.
    NoDevice,         // the port number stands for no device
    DeviceMissing,    // the device it stands for does not exist
    PermissionDenied, // the user may not open the device
    OpenFailed,       // busy or refused for another reason
};

struct LinkProblemReport {
    LinkProblem problem = LinkProblem::None;
    QString device;    // the device of a serial open
    QString errorText; // the system's own words, for the problems without a text of their own
};

class SerialTransport : public FrameTransport
{
public:
    // Closes the open port, then opens port n with the line settings given as texts (baud,
    // data bits, stop-bits code 0/1/2 = 1/1.5/2, parity code 0..4 = none/odd/even/mark/space).
    // False when a text is not a valid number or the device cannot be opened.
    virtual bool Fun_OpenPort(int port, const QString &baud, const QString &dataBits, const QString &stopBits,
                              const QString &parity) = 0;
    virtual void Fun_ClosePort() = 0;
    virtual bool isOpen() const = 0;
    // At most maxBytes of the bytes that have arrived; empty when none or the port is closed.
    virtual QByteArray readReceived(qsizetype maxBytes) = 0;
    bool isLinkOpen() const override { return isOpen(); }
    // Why the last open failed, or None when it worked.
    virtual LinkProblemReport openProblem() const { return {}; }
};

class WifiTransport : public FrameTransport
{
public:
    // Starts an asynchronous connect and returns at once. False when the socket is not closed
    // or the port text is not a number from 1 to 65535.
    virtual bool connectToController(const QString &host, const QString &port) = 0;
    // Closes the socket at once; nothing happens when it is closed already.
    virtual void closeSocket() = 0;
    // The error that ended the last connect or connection, or None while there was none.
    virtual LinkProblemReport connectProblem() const { return {}; }
};

} // namespace tz58
