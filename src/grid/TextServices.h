#pragma once

#include <QString>

#include <functional>

class QTextEdit;
class QWidget;

namespace grid {

// What the grids ask of the SQL text services and the plan window. The text services are set to
// sqltext's own calls; tvPlanClick stays empty until the plan window exists. Tests replace them.
struct TextServices {
    // s_SQLKeyColor(box, 0, 0, 0)
    std::function<void(QTextEdit* box)> keyColor;
    // mdSQL.f_GetBindVal(bind data text, 0)
    std::function<QString(const QString& bindData)> getBindVal;
    // Log Monitor request: the text in txtLog, then the fixed-width font action (which colours) or
    // keyword colouring alone; shown modeless with the given owner (none when nullptr), its window
    // state unchanged.
    std::function<void(const QString& text, bool fixedFont, QWidget* owner)> showLog;
    // tvPlan_Click of the plan window opened last
    std::function<void()> tvPlanClick;
};

TextServices& textServices();

} // namespace grid
