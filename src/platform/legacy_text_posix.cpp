// GB18030 through Qt's converters, which take it from ICU.
#include "platform/legacy_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tz58::platform
{

// Both converters are looked up by the name "GB18030" through Qt.
struct Gb18030Codec::Converters {
    // Stateless, so one converter of each kind serves every call.
    QStringDecoder decoder{"GB18030", QStringDecoder::Flag::Stateless};
    // Stateless means nothing carries from one call to the next: each call handles its own input
    // from start to end.
    QStringEncoder encoder{"GB18030", QStringEncoder::Flag::Stateless};
};

Gb18030Codec::Gb18030Codec() : converters_(std::make_unique<Converters>()) {}
Gb18030Codec::~Gb18030Codec() = default;
Gb18030Codec::Gb18030Codec(Gb18030Codec &&) noexcept = default;
Gb18030Codec &Gb18030Codec::operator=(Gb18030Codec &&) noexcept = default;

bool Gb18030Codec::isValid() const
{
    // False when this Qt build has no converter of that name.
    return converters_ && converters_->decoder.isValid() && converters_->encoder.isValid();
}

bool Gb18030Codec::coversAllCharacters() const
{
    // Qt's converter, when present, carries the whole GB18030 table, so coverage is the same as
    // validity.
    return isValid();
}

QString Gb18030Codec::decode(QByteArrayView bytes) const
{
    if (!isValid())
        return {};
    return converters_->decoder.decode(bytes);
}

QByteArray Gb18030Codec::encode(QStringView text) const
{
    if (!isValid())
        return {};
    return converters_->encoder.encode(text);
}

} // namespace tz58::platform
