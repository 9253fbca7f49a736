// The help texts.
#include "app/help_texts.h"

#include "common/product.h"
#include "common/version.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace tz58
{

QString buildDate()
{
    // __DATE__ is "Mmm dd yyyy" with the day padded by a blank.
    const QString text = QString::fromLatin1(__DATE__).simplified();
    const QDate date = QLocale::c().toDate(text, QStringLiteral("MMM d yyyy"));
    return date.isValid() ? date.toString(Qt::ISODate) : text;
}

QString aboutText(const QString &settingsPath)
{
    return QStringLiteral("%1 配置工具\n版本：%2\n编译日期：%3\n设置文件：%4")
        .arg(ApplicationTitle(), QString::fromLatin1(VersionText), buildDate(),
             QDir::toNativeSeparators(QFileInfo(settingsPath).absoluteFilePath()));
}

QString helpText(const QString &settingsPath, const QString &recoveryPath)
{
    const QString settings =
        QDir::toNativeSeparators(QFileInfo(settingsPath).absoluteFilePath()).toHtmlEscaped();
    const QString recovery =
        QDir::toNativeSeparators(QFileInfo(recoveryPath).absoluteFilePath()).toHtmlEscaped();
    return QStringLiteral(
               "<h3>菜单</h3>"
               "<p><b>设备</"
               "b>：串口连接、Wifi连接控制器；重启设备；离线编辑（不连接控制器，也能读取、编辑、保存演出）。<"
               "/p>"
               "<p><b>全局设置</b>：开机场景、风扇等整场演出的设置。</p>"
               "<p><b>场景</"
               "b>：给每个场景分配程序；右键或双击程序按钮进入程序编辑（灯具配接、推杆、步骤）。</p>"
               "<p><b>下载到设备</b>：把演出下载到已连接的控制器。</p>"
               "<p><b>读取电脑文件</b>（Ctrl+O）、<b>保存到电脑</b>（另存为，Ctrl+Shift+S）：演出文件 "
               "*.TZ58。</p>"
               "<p><b>编辑</b>：撤销（Ctrl+Z）、重做（Ctrl+Shift+Z 或 Ctrl+Y）。</p>"
               "<p><b>文件</b>：保存到当前文件（Ctrl+S）；最近文件（最近 8 个演出）。</p>"
               "<p><b>帮助</b>：本说明（F1）；关于（版本和设置文件位置）。</p>"
               "<h3>没有控制器时试用</h3>"
               "<p>启动模拟器 <code>tz58-sim</code>（默认监听 127.0.0.1:3219），在 set.ini 中写 "
               "<code>IP=127.0.0.1</code>，然后选 设备 → Wifi连接。只编辑演出时，选 设备 → 离线编辑。</p>"
               "<h3>文件位置</h3>"
               "<p>设置文件 set.ini：<code>%1</code></p>"
               "<p>演出修改后每两分钟自动保存到 <code>%2</code>；程序意外退出后，下次启动时可以恢复。</p>")
        .arg(settings, recovery);
}

} // namespace tz58
