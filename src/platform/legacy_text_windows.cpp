// GB18030 through the Windows code page 54936.
#include "platform/legacy_text.h"

#include <limits>
#include <windows.h>

namespace tz58::platform
{

namespace
{
constexpr UINT Gb18030CodePage = 54936;
} // namespace

struct Gb18030Codec::Converters {
    bool available = ::IsValidCodePage(Gb18030CodePage) != 0;
};

Gb18030Codec::Gb18030Codec() : converters_(std::make_unique<Converters>()) {}
Gb18030Codec::~Gb18030Codec() = default;
Gb18030Codec::Gb18030Codec(Gb18030Codec &&) noexcept = default;
Gb18030Codec &Gb18030Codec::operator=(Gb18030Codec &&) noexcept = default;

bool Gb18030Codec::isValid() const
{
    return converters_ && converters_->available;
}

QString Gb18030Codec::decode(QByteArrayView bytes) const
{
    if (!isValid() || bytes.isEmpty() || bytes.size() > std::numeric_limits<int>::max())
        return {};
    const int inLength = static_cast<int>(bytes.size());
    const int outLength = ::MultiByteToWideChar(Gb18030CodePage, 0, bytes.data(), inLength, nullptr, 0);
    if (outLength <= 0)
        return {};
    QString text(outLength, Qt::Uninitialized);
    const int written = ::MultiByteToWideChar(Gb18030CodePage, 0, bytes.data(), inLength,
                                              reinterpret_cast<wchar_t *>(text.data()), outLength);
    text.resize(written > 0 ? written : 0);
    return text;
}

QByteArray Gb18030Codec::encode(QStringView text) const
{
    if (!isValid() || text.isEmpty() || text.size() > std::numeric_limits<int>::max())
        return {};
    const auto *in = reinterpret_cast<const wchar_t *>(text.utf16());
    const int inLength = static_cast<int>(text.size());
    // Code page 54936 takes no default character: every code point has a GB18030 form.
    const int outLength =
        ::WideCharToMultiByte(Gb18030CodePage, 0, in, inLength, nullptr, 0, nullptr, nullptr);
    if (outLength <= 0)
        return {};
    QByteArray bytes(outLength, Qt::Uninitialized);
    const int written =
        ::WideCharToMultiByte(Gb18030CodePage, 0, in, inLength, bytes.data(), outLength, nullptr, nullptr);
    bytes.resize(written > 0 ? written : 0);
    return bytes;
}

} // namespace tz58::platform
