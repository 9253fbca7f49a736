// The look every window of the tool is drawn in.
#include "ui/tool_style.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace tz58
{

void useToolStyle()
{
    const QString fusion = QStringLiteral("Fusion");
    if (QApplication::style()->name().compare(fusion, Qt::CaseInsensitive) == 0)
        return;
    if (QStyle *style = QStyleFactory::create(fusion))
        QApplication::setStyle(style);
}

} // namespace tz58
