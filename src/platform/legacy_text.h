// GB18030, the byte form of the old tool's text files (it agrees with GBK for every GBK
// character). Linux converts it with Qt's converters (ICU); Windows with its own code page 54936,
// since a Qt without ICU knows no GB18030. Both give the same bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>

namespace tz58::platform
{

class Gb18030Codec
{
public:
    Gb18030Codec();
    ~Gb18030Codec();
    Gb18030Codec(Gb18030Codec &&) noexcept;
    Gb18030Codec &operator=(Gb18030Codec &&) noexcept;

    // False when the system has no GB18030 converter; decode() and encode() then give nothing.
    bool isValid() const;
    // False where only GBK and GB18030's rules for the other planes are at hand (Wine): the
    // first plane's characters outside GBK are then written as "?".
    bool coversAllCharacters() const;
    // Each call stands alone: a sequence cut off at the end is an error, replaced by U+FFFD.
    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text) const;

private:
    struct Converters;
    std::unique_ptr<Converters> converters_;
};

} // namespace tz58::platform
