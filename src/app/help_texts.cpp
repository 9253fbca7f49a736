// The help texts.
#include "app/help_texts.h"

#include "app/help_sections.h"

#include "common/product.h"
#include "common/version.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

// The resource initialiser is declared at namespace scope by Q_INIT_RESOURCE, so it is called
// from outside the project's namespace.
static void initHelpResources()
{
    // Registers the resource collection named help, whose files are then read under
    // helpPicturePrefix().
    Q_INIT_RESOURCE(help);
}

namespace tz58
{

void registerHelpPictures()
{
    // This must run before the guide is shown; otherwise the image sources under ":/help" have no
    // registered resources to load from.
    initHelpResources();
}

QString buildDate()
{
    // __DATE__ is "Mmm dd yyyy" with the day padded by a blank.
    const QString text = QString::fromLatin1(__DATE__).simplified();
    const QDate date = QLocale::c().toDate(text, QStringLiteral("MMM d yyyy"));
    // The date comes back in ISO form when it parses, and otherwise as the compiler's text
    // unchanged.
    return date.isValid() ? date.toString(Qt::ISODate) : text;
}

QString aboutText(const QString &settingsPath)
{
    // The text has four lines: the title, the version, the build date, and the settings file as an
    // absolute path with the platform's separators.
    return QStringLiteral("%1 配置工具\n版本：%2\n编译日期：%3\n设置文件：%4")
        .arg(ApplicationTitle(), QString::fromLatin1(VersionText), buildDate(),
             QDir::toNativeSeparators(QFileInfo(settingsPath).absoluteFilePath()));
}

namespace
{

// A section: its heading, which is the anchor F1 and the links go to, then its body.
QString section(HelpSection which, const QString &body)
{
    // The anchor name is the one that link() points to and that F1 scrolls to. Both come from
    // helpAnchor, so a heading and every link to it always agree.
    return QStringLiteral("<h3><a name=\"%1\">%2</a></h3>").arg(helpAnchor(which), helpHeading(which)) + body;
}

// A picture of the tool with its caption.
QString picture(const char *file, const QString &caption)
{
    // With the prefix ":/help" and the file "first-show-patch.png", the source becomes
    // "qrc:/help/first-show-patch.png", the URL form of a Qt resource path.
    return QStringLiteral("<p align=\"center\"><img src=\"qrc%1/%2\"><br><i>%3</i></p>")
        .arg(helpPicturePrefix(), QString::fromLatin1(file), caption);
}

// A section with a picture: the steps come first, so that F1 shows what to do.
QString section(HelpSection which, const QString &picture, const QString &body)
{
    return section(which, body + picture);
}

QString link(HelpSection which)
{
    // This builds an in-page link such as "#patch", whose text is the heading of the section it
    // points to.
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(helpAnchor(which), helpHeading(which));
}

} // namespace

QString helpPicturePrefix()
{
    // This is the one place the resource prefix is spelled out; picture() builds every image
    // source from it.
    return QStringLiteral(":/help");
}

QString helpText(const QString &settingsPath, const QString &recoveryPath)
{
    // Both paths go into the HTML, so each is made absolute, given native separators and
    // HTML-escaped. A folder name with & or < therefore cannot break the markup.
    const QString settings =
        QDir::toNativeSeparators(QFileInfo(settingsPath).absoluteFilePath()).toHtmlEscaped();
    const QString recovery =
        QDir::toNativeSeparators(QFileInfo(recoveryPath).absoluteFilePath()).toHtmlEscaped();
    QString html;
    // The nine placeholders take the links to the tasks from Start to Download, in the guide's
    // order; Tools is linked in a paragraph after the list.
    html += section(HelpSection::FirstShow,
                    QStringLiteral("<p>从空白开始做一场演出，按下面的顺序：</p><ol>"
                                   "<li>%1</li><li>%2</li><li>%3</li><li>%4</li><li>%5</li>"
                                   "<li>%6</li><li>%7</li><li>%8</li><li>%9</li></ol>")
                            .arg(link(HelpSection::Start), link(HelpSection::Patch), link(HelpSection::Steps),
                                 link(HelpSection::Levels), link(HelpSection::Run), link(HelpSection::Scenes),
                                 link(HelpSection::Save), link(HelpSection::Connect),
                                 link(HelpSection::Download)) +
                        QStringLiteral("<p>然后看 %1。在任何窗口按 F1，本说明都会翻到讲这个窗口的一节。</p>")
                            .arg(link(HelpSection::Tools)));

    // The sections are appended once each, in the order that helpSections() lists them, so the
    // guide reads in the same order as the task list. Start has no picture, and its one
    // placeholder links to Connect.
    html += section(
        HelpSection::Start,
        QStringLiteral("<ol>"
                       "<li>刚启动时 场景、下载到设备、读取电脑文件、保存到电脑 是灰色的。没有控制器时选 "
                       "<b>设备 → 离线编辑</b>，它们就能用了。（先连接控制器也可以，见 %1；连接后，编辑时灯会"
                       "跟着变。）</li>"
                       "<li>选 <b>场景</b>。在“无低音(程序)”框里<b>双击</b>（或<b>右键点</b>）程序按钮 "
                       "<b>1</b>：程序编辑窗口打开，左上角显示“无低音程序 1”。</li>"
                       "</ol>")
            .arg(link(HelpSection::Connect)));

    // F1 in Form程序调试 lands here, because helpSectionForWindow gives the editor window the Patch
    // section. The picture goes after these steps.
    html +=
        section(HelpSection::Patch,
                picture("first-show-patch.png",
                        QStringLiteral(
                            "灯具 1 选中（地址 1，3 个通道，RGB 模板），灯具 2 已配接；中间的灯具按钮略去")),
                QStringLiteral(
                    "<ol>"
                    "<li>左边有 56 个灯具按钮。点一个深灰色（还没配接）的按钮，例如 1。</li>"
                    "<li><b>起始地址</b> 填灯的 DMX 起始地址（1～512），<b>通道数</b> 填它占几个通道"
                    "（1～20）：从下拉列表选，或删掉框里的数再输入。<b>备注</b> 可以写灯的名字。</li>"
                    "<li>按 <b>设置</b>：按钮变成浅黄色，表示已配接。地址大于 512 或通道数大于 20 时提示"
                    "“输入错误！！！”，什么也不保存。</li>"
                    "<li>再点这个按钮：它变绿（选中），右边出现和通道数一样多的推杆。</li>"
                    "<li>在 <b>通道模板</b> 里选灯的类型（RGB、RGBW、调光+RGB、摇头灯……）：各通道的备注"
                    "（r、g、b……）就填好了，按钮下沿的色条显示灯的颜色。</li>"
                    "</ol>"
                    "<p>右键点另一个通道数相同的已配接灯具，它变黄（联动）：之后在绿色灯具上调的亮度也给它。"
                    "勾 <b>显示地址通道</b>，按钮上显示地址和通道数（A1 - T3）。</p>"));

    // Steps has a picture but no placeholders, so its body is used as written.
    html += section(
        HelpSection::Steps, picture("first-show-steps.png", QStringLiteral("程序有 1 步，步长 1.0 秒")),
        QStringLiteral(
            "<ol>"
            "<li>新程序没有步（“共0步”），推杆要有步才能调。按 <b>加一步</b>：显示“共1步”。</li>"
            "<li><b>步长</b> 是这一步持续的时间，单位 0.1 秒（20 就是 2.0 秒）：拖旁边的滑块，或点"
            "步长框后在框上滚动鼠标滚轮；右边显示秒数。新加的步沿用上一次的步长。</li>"
            "<li>再按 <b>加一步</b>（空白的步）或 <b>复制并加一步</b>（复制当前步的亮度），新步加在"
            "当前步后面。</li>"
            "<li>换步：<b>&lt;</b>、<b>&gt;</b>、步号列表，或键盘的“,”和“.”；下面的"
            "<b>步骤一览</b>里点一列也能转到那一步。</li>"
            "<li><b>模式</b>：循环运行或单次运行。<b>删除一步</b>、<b>删除所有步</b> 删步；"
            "<b>复制步</b>、<b>粘贴步</b> 按旁边的步数一次复制几步。</li>"
            "</ol>"));

    // Levels follows Steps because the faders need a step to work on, as the Steps text says.
    html += section(
        HelpSection::Levels,
        picture("first-show-levels.png", QStringLiteral("灯具 1 的三个通道：推杆、数值框、渐变和备注")),
        QStringLiteral(
            "<ol>"
            "<li>先点灯具按钮让它变绿，再选好步。每个推杆调一个通道，亮度 0～255。</li>"
            "<li>调亮度有三种办法：拖推杆；<b>点推杆下面的数值框，输入 0～255 的数字</b>；点数值框后在"
            "框上滚动鼠标滚轮，每格加减 1。</li>"
            "<li>数值框只收数字，不是 0～255 的数不保存。在框里按 c 复制它的数，按 v 粘贴；"
            "右键点推杆也粘贴这个数。</li>"
            "<li><b>变255</b>、<b>当前通道变 0</b> 改选中灯具的所有通道，<b>所有灯变0</b> 改这一步的"
            "所有灯；<b>复制通道</b>、<b>粘贴通道</b> 把一个灯的亮度搬到另一个灯。</li>"
            "<li>勾 <b>渐变</b> 的通道，运行时在这一步的时间里渐变到下一步的亮度。</li>"
            "<li>取色板和 XY 控制板（双击展开）替有 r/g/b 或 x/y 备注的通道调数。</li>"
            "</ol>"
            "<p>连接了控制器时，灯马上显示正在编辑的这一步。</p>"));

    // Run has no picture, so the one-argument section() puts the body straight after the heading.
    // F1 in Form演示DMX512 lands here.
    html += section(
        HelpSection::Run,
        QStringLiteral("<ol>"
                       "<li>程序至少有一步时，在程序编辑窗口按 <b>运行</b>：程序按步长、渐变和重复播放，"
                       "窗口列出每个灯的亮度和颜色（连接了控制器时灯也一起走）。</li>"
                       "<li>按 <b>停止</b> 回到程序编辑。</li>"
                       "</ol>"));

    // F1 in Form场景选择 lands here.
    html += section(
        HelpSection::Scenes,
        picture("first-show-scenes.png",
                QStringLiteral("场景 1 里选了无低音程序 1（绿色），有步的程序是粗体")),
        QStringLiteral(
            "<ol>"
            "<li>在程序编辑窗口按 <b>返回</b>（或选菜单 <b>场景</b>）。有步的程序按钮显示为粗体。</li>"
            "<li>在最上面一排点一个场景，例如“1动感”；绿色的是当前场景。</li>"
            "<li><b>单击</b>程序按钮：约 0.3 秒后它变绿，表示这个程序在当前场景的这类音乐（无低音、"
            "慢拍、快拍、高潮）里播放。再单击一次取消。</li>"
            "<li><b>双击</b>或<b>右键点</b>程序按钮：打开程序编辑，不改变选择。</li>"
            "<li>叠加程序同样选择；<b>全部叠加</b> 一个场景最多选 3 个，<b>摇麦场景</b> 最多 1 个。"
            "固定场景（全关、全开、暂停、静音）和特效场景（喝彩、倒彩）只有一个程序，点一下就打开编辑。</li>"
            "</ol>"));

    // The %1 takes the escaped recovery path given to helpText, so the autosave file named here is
    // the one this copy uses.
    html += section(
        HelpSection::Save,
        QStringLiteral(
            "<ol>"
            "<li>选 <b>保存到电脑</b>（Ctrl+Shift+S），选文件夹、输入文件名（*.TZ58），按保存："
            "提示“保存完成!!!”。</li>"
            "<li>以后用 <b>文件 → 保存</b>（Ctrl+S）存到同一个文件。标题栏里的 * 表示演出改过、"
            "还没保存。</li>"
            "<li><b>读取电脑文件</b>（Ctrl+O）打开演出，<b>文件 → 最近文件</b> 打开最近 8 个。</li>"
            "<li>单个程序在程序编辑窗口里用 <b>保存程序文件</b>、<b>读取程序文件</b>（*.TZ58_CX）。</li>"
            "</ol>"
            "<p>演出改过后每两分钟自动保存到 <code>%1</code>；程序意外退出后，下次启动时可以恢复。</p>")
            .arg(recovery));

    // Both connect windows, Form串口 and FormSocket, open this one section on F1.
    html += section(
        HelpSection::Connect,
        picture("first-show-connect.png", QStringLiteral("Wifi连接到本机的模拟器：记录里显示“连接成功！”")),
        QStringLiteral(
            "<p><b>Wi-Fi</b></p><ol>"
            "<li>选 <b>设备 → Wifi连接</b>：马上用上次的地址连接。</li>"
            "<li>地址不对时，在窗口里改 <b>设备地址</b>（控制器的 IP，出厂 192.168.1.219）和 <b>端口</b>"
            "（3219），按 <b>Wifi连接</b>。</li>"
            "<li>右边的记录显示“正在连接设备”，然后“连接成功！”；标题栏变成“[已连接-Wifi]TZ-58S A10”。</li>"
            "</ol><p><b>串口</b></p><ol>"
            "<li>选 <b>设备 → 串口连接</b>：马上用上次的串口连接。要换串口时，在窗口里选择串口和波特率"
            "（一般 115200），按 <b>连接</b>。</li>"
            "<li>连接成功时标题栏变成“[已连接-串口]TZ-58S A10”。</li>"
            "</ol>"
            "<p>没有控制器时可以用模拟器试：启动 <code>tz58-sim</code>（默认监听 127.0.0.1:3219），"
            "设备地址填 127.0.0.1，再按 Wifi连接。</p>"));

    // F1 in Form下载上传 lands here. The %1 links to the Venue section for downloads to many rooms.
    html +=
        section(HelpSection::Download, picture("first-show-download.png", QStringLiteral("下载完成")),
                QStringLiteral(
                    "<ol>"
                    "<li>连接成功后选 <b>下载到设备</b>：下载马上开始，进度条走到头，显示“下载成功！100%”"
                    "并弹出“下载成功！”。窗口里的 <b>下载</b> 再下载一次，<b>取消</b> 停止下载。</li>"
                    "<li>下载时不要关程序、不要断开连接。失败时显示“下载失败！”和原因；检查电源、线和地址后"
                    "再下载。</li>"
                    "<li>同一场演出下载到很多房间：见 %1。</li>"
                    "</ol>")
                    .arg(link(HelpSection::Venue)));

    // The four placeholders take, in order, the links to PatchOverview, DmxMonitor, Venue and
    // GlobalSettings.
    html += section(
        HelpSection::Tools,
        picture(
            "first-show-menu.png",
            QStringLiteral("菜单栏右边：程序操作、编辑（撤销、重做、配接总览、DMX监视）、文件、场馆、帮助")),
        QStringLiteral(
            "<ul>"
            "<li><b>编辑 → 撤销</b>（Ctrl+Z）、<b>重做</b>（Ctrl+Shift+Z 或 Ctrl+Y）：撤销演出里的修改。</li>"
            "<li><b>编辑 → 配接总览</b>（程序编辑窗口里也有按钮）：见 %1。</li>"
            "<li><b>编辑 → DMX监视</b>（程序编辑窗口里也有按钮）：见 %2。</li>"
            "<li><b>场馆</b>（菜单栏右边）：见 %3。</li>"
            "<li><b>全局设置</b>：见 %4。</li>"
            "<li><b>程序操作</b>：里面的“保存程序”“读取程序”是灰色的，不做事；单个程序在程序编辑窗口里用"
            "<b>保存程序文件</b>、<b>读取程序文件</b>。</li>"
            "<li><b>设备 → 重启设备</b>：让控制器重启。</li>"
            "<li><b>帮助 → 关于</b>：版本和设置文件的位置。</li>"
            "</ul>")
            .arg(link(HelpSection::PatchOverview), link(HelpSection::DmxMonitor), link(HelpSection::Venue),
                 link(HelpSection::GlobalSettings)));

    // The last four sections have neither a picture nor a placeholder, and each is the F1 target
    // of its own window in helpSectionForWindow.
    html += section(
        HelpSection::GlobalSettings,
        QStringLiteral("<p>启动后首先看到的窗口，放整场演出的设置：开机场景、摇麦检测、两个排风和空调的 "
                       "DMX 地址（地址为 0 关闭该功能）。改完后保存演出、下载到控制器才生效。</p>"));

    html += section(
        HelpSection::Venue,
        QStringLiteral("<ol>"
                       "<li>每个房间一个控制器。填房间名称和连接（IP，如 192.168.1.31，或 IP:端口，"
                       "或串口号 7），按 <b>添加</b>；也可以 <b>导入CSV</b>。</li>"
                       "<li>勾选房间，按 "
                       "<b>下载到所选房间</b>：当前的演出同时下载到这些房间，每个房间显示进度和结果。</li>"
                       "<li>解决失败的原因后按 <b>重试失败</b>；<b>保存报告</b> 把结果存成 CSV 文件。</li>"
                       "</ol>"));

    html += section(
        HelpSection::PatchOverview,
        QStringLiteral("<p>512 个 DMX 地址一目了然：每格是用它的灯具的颜色，两个灯具共用的地址画红色斜线，"
                       "排风和空调的通道下面有蓝线。下面列出配接和警告。点一个灯具回到程序编辑，"
                       "并选中这个灯具。</p>"));

    html += section(
        HelpSection::DmxMonitor,
        QStringLiteral("<p>显示正在发送（或没有连接时将要发送）的 512 个通道的亮度，编辑和运行时都跟着变。"
                       "再选一次 <b>编辑 → DMX监视</b> 就关掉它。</p>"));

    // These closing headings are built without section(), so they have no anchor; neither F1 nor
    // any link reaches them. The %1 and %2 take the escaped settings and recovery paths.
    html +=
        QStringLiteral("<h3>没有控制器时试用</h3>"
                       "<p>启动模拟器 <code>tz58-sim</code>（默认监听 127.0.0.1:3219），在 set.ini 中写 "
                       "<code>IP=127.0.0.1</code>，或在 Wifi连接 窗口里填这个地址，然后选 设备 → Wifi连接。"
                       "只编辑演出时，选 设备 → 离线编辑。</p>"
                       "<h3>文件位置</h3>"
                       "<p>设置文件 set.ini：<code>%1</code></p>"
                       "<p>自动保存的演出：<code>%2</code></p>")
            .arg(settings, recovery);
    return html;
}

} // namespace tz58
