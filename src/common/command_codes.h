// The command codes of the controller protocol: the first payload byte of every command the tool
// sends and of the replies that answer them. They sit below the link so that every part that
// makes a command (the link, the download, the live frame, the simulator) uses the same names.
#pragma once

#include "common/hex_text.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace tz58
{

// The connect handshake: the tool sends the code three times as one payload, the controller
// answers with a frame whose code is the same byte.
inline constexpr quint8 HandshakeCode = 0x60;
inline constexpr quint8 RestartCode = 0xF4;
inline constexpr quint8 EraseStartCode = 0x90;
inline constexpr quint8 EraseCheckCode = 0x91;
inline constexpr quint8 WriteBlockCode = 0x92;
inline constexpr quint8 DownloadEndCode = 0x98;
inline constexpr quint8 LiveFrameCode = 0x51;

static_assert(HandshakeCode != RestartCode && HandshakeCode != EraseStartCode &&
                  HandshakeCode != EraseCheckCode && HandshakeCode != WriteBlockCode &&
                  HandshakeCode != DownloadEndCode && HandshakeCode != LiveFrameCode,
              "the handshake code must differ from every other command");

// The payload of the connect handshake.
inline QByteArray handshakePayload()
{
    return QByteArray(3, static_cast<char>(HandshakeCode));
}

// A code as two upper-case hex digits, the form in which replies reach their handlers.
inline QString codeHex(quint8 code)
{
    return bytesToHex(QByteArray(1, static_cast<char>(code)));
}

// A command as hex text for the send queue: the code, then its data.
inline QString commandHex(quint8 code, const QByteArray &data = {})
{
    return bytesToHex(QByteArray(1, static_cast<char>(code)) + data);
}

} // namespace tz58
