// The scene remark file 场景备注.txt: key=value lines like set.ini, one key per scene, "场景01"
// .. "场景13". Its values give the captions of the 13 scene buttons. The file is prepared
// outside the tool and only read.
#pragma once

#include "show/show_data.h"

#include <QString>
#include <array>

namespace tz58
{

using SceneCaptions = std::array<QString, SceneCount + 1>; // 1..13

// The captions the scene buttons carry when there is no remark file.
SceneCaptions designSceneCaptions();

// The key of scene i: "场景" and i in two digits.
QString sceneRemarkKey(int scene);

// Fun_场景备注文件读取: the captions for the remark file at `path`. When nothing of that name
// exists the design captions stay; otherwise caption i is the number i followed by the value of
// its key (the last line holding it), and the bare number when the key is missing or the file
// cannot be read.
SceneCaptions sceneCaptionsFromRemarkFile(const QString &path);

} // namespace tz58
