// Reading the scene remark file into the captions of the scene buttons.
#include "scenes/scene_remarks.h"

#include "common/common_functions.h"
#include "common/file_io.h"
#include "settings/settings_file.h"
#include "settings/settings_text.h"

#include <QFileInfo>

namespace tz58
{

SceneCaptions designSceneCaptions()
{
    static constexpr const char *Design[SceneCount] = {"1动感", "2柔和",   "3明亮", "4抒情(标准)", "5",
                                                       "6激情", "7演唱会", "8朦胧", "9清洁",       "10浪漫",
                                                       "11",    "12",      "13"};
    SceneCaptions captions;
    for (int i = 1; i <= SceneCount; ++i)
        captions[std::size_t(i)] = QString::fromUtf8(Design[i - 1]);
    return captions;
}

QString sceneRemarkKey(int scene)
{
    return QStringLiteral("场景") + Fun_ZeroPad(QString::number(scene), 2);
}

SceneCaptions sceneCaptionsFromRemarkFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return designSceneCaptions();
    // Read once for all 13 keys; a folder, an unreadable or oversized file reads as empty.
    const FileReadResult file = readRegularFile(path, MaxSettingsFileSize);
    const QString text = file.ok() ? decodeSettingBytes(file.bytes) : QString();
    SceneCaptions captions;
    for (int i = 1; i <= SceneCount; ++i)
        captions[std::size_t(i)] = QString::number(i) + readSettingFromText(text, sceneRemarkKey(i));
    return captions;
}

} // namespace tz58
