// DownloadEndpoint: how one controller is reached for a download of its own, over Wi-Fi/TCP
// (host and port) or over a serial line (a port number as the desktop tool counts them, or a
// device path), and its short text form "HOST[:PORT]", "N[@BAUD]" or "/dev/…[@BAUD]" that the
// room files and the command line take.
#pragma once

#include <QString>
#include <optional>

namespace tz58
{

struct DownloadEndpoint {
    enum class Kind { Tcp, Serial };
    // The port a controller listens on when none is given.
    static constexpr int DefaultTcpPort = 3219;
    static constexpr int DefaultBaud = 115200;
    static constexpr int MaxSerialPort = 30;

    Kind kind = Kind::Tcp;
    QString host;           // Tcp
    QString port;           // Tcp: the port number as text
    int portNumber = 0;     // Serial: 1..30, or 0 when devicePath is given
    QString devicePath;     // Serial: a device given by its path
    int baud = DefaultBaud; // Serial

    // "HOST[:PORT]" (a port of 3219 when none is given; an IPv6 address with a port in
    // brackets), or nothing when the host is empty or the port is not 1..65535.
    static std::optional<DownloadEndpoint> tcp(const QString &text);
    // "N[@BAUD]" with N 1..30 or "PATH[@BAUD]" with a path that holds a '/'.
    static std::optional<DownloadEndpoint> serial(const QString &text);
    // Either form: a text that is a port number or a path (with an optional "@BAUD") is a
    // serial line, anything else a TCP address.
    static std::optional<DownloadEndpoint> parse(const QString &text);

    // The text form that parse() reads back: "HOST:PORT", "N", "N@BAUD", "PATH".
    QString text() const;
    // How the target is named in command-line output: "tcp HOST:PORT" or "serial PORT".
    QString label() const;
    // Whether both reach the same controller line (the baud rate does not matter; host names
    // are compared without case).
    bool sameLine(const DownloadEndpoint &other) const;
};

} // namespace tz58
