#pragma once

#include <QString>

// Showing and comparing the two plan texts of a compare row: the digest of stored plans, the
// normal form of original plans under the five view options, and what the plan panes get.
namespace compare {

// MD5 of the text with every line (split at CR LF) trimmed of blanks on both sides
QString f_GetHashMD5(const QString& text);

// The five plan view options: chkOptIdC1, chkOptCostC1, chkOptTrimC1, chkOptOwnerC1, chkOptPartC1
struct PlanViewOptions {
    bool idPid = false, cost = false, trim = false, owner = false, partition = false;
};

// Normal form of an original plan text: line by line, blank lines dropped, every line ended by CR LF.
QString f_GetCompPlan(const QString& planText, const PlanViewOptions& opt);

// Plan-kind box colours (0xBBGGRR): both plans count as the same, or they differ
constexpr quint32 kPlanSame = 0xD0FFD0u;
constexpr quint32 kPlanDiff = 0xC0C0FFu;

// What the plan panes txtPlanOC1 / txtPlanNC1 and the kind boxes txtPlanGBO / txtPlanGBN get for a side
// ("ASIS", "TOBE" or empty for both) from the row's held plan texts. The window sets the panes it is
// told to, colours their keywords (AS-IS first) and then paints both kind boxes when asked.
struct PlanView {
    bool setAsis = false, setTobe = false;
    QString asis, tobe;
    bool paintKinds = false;
    quint32 kindColour = 0;
};
// kinds false: the caller colours the kind boxes itself, so no colour is worked out for them.
PlanView planApplyFilter(const QString& side, bool oriPlan, const PlanViewOptions& opt, const QString& asisPlan,
                         const QString& tobePlan, bool kinds = true);

// Text of a diff-tool input file (_src.sql, _target.sql): every two blanks become four.
QString diffInputText(const QString& paneText);

} // namespace compare
