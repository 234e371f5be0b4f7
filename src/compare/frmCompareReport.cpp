// Tuning reports of the compare window: the run over the listed rows, the report of one row, its
// files, and the report file-name format item.
#include "compare/frmCompare.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/Launcher.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "compare/ProfileMaker.h"
#include "compare/ReportFill.h"
#include "compare/ReportNames.h"
#include "compare/frmCompareLogic.h"
#include "compare/frmFnFmt.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/mdGrid.h"
#include "plan/PlanRequests.h"
#include "repository/frmMenu1.h"
#include "sqlinfo/mdSQLStat.h"
#include "sqltext/LayoutHold.h"
#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>

#include <functional>
#include <limits>

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr int kTwipsPerPixel = 15;

// The statuses whose tuning is complete: counted for the question, the only rows a batch reports
bool completeStatus(const QString& s)
{
    return s == QLatin1String("Completed (tuned)") || s == QLatin1String("Sent") || s == QLatin1String("Rejected")
        || s == QLatin1String("Applied");
}

// A box's text with CR LF line ends, as the program's texts are held
QString boxText(const QTextEdit* box)
{
    const QString t = box->toPlainText();
    QString out;
    out.reserve(t.size() + t.count(u'\n'));
    qsizetype from = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != u'\n') continue;
        const bool crlf = i > 0 && t[i - 1] == u'\r';
        out.append(QStringView(t).mid(from, i - from));
        out.append(crlf ? QStringLiteral("\n") : CRLF);
        from = i + 1;
    }
    out.append(QStringView(t).mid(from));
    return out;
}

QString flatText(QString t)
{
    t.remove(u'\r');
    t.remove(u'\n');
    t.remove(u'\t');
    return t.trimmed();
}

// The stamp of the current second. A batch asks several times a row; the local time of a second is
// worked out once, as reading the local time asks the system for its time zone every time.
QString stampNow()
{
    static qint64 second = std::numeric_limits<qint64>::min();
    static QString stamp;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        second = now;
        stamp = mdProc::f_DateToStamp(QDateTime::fromSecsSinceEpoch(now));
    }
    return stamp;
}

QString templatePath(const QString& ext)
{
    return QDir(app::gv().gv_BaseDir)
        .filePath(QStringLiteral("Config/4.Tuning/Tuning Guide(Env-DBName-Module-sql_id)v0.x.YYMMDD.Tuner.") + ext);
}

compare::ReportRow reportRow(const app::CmpRow& r)
{
    compare::ReportRow row;
    row.prjNm = r.PRJ_NM;
    row.bfDbName = r.BF_DBNAME;
    row.module = r.MODULE;
    row.bfSqlId = r.BF_SQL_ID;
    row.afSqlId = r.AF_SQL_ID;
    row.afPhv = r.AF_PHV;
    row.doId = r.DO_ID;
    row.bfDbUser = r.BF_DBUSER;
    row.afDbUser = r.AF_DBUSER;
    row.tuner = r.TUNER;
    return row;
}

// Paints a widget (with its children) at a steady pace while a long run keeps the event loop waiting:
// in between, its changes are kept and not painted; the screen shows no more than that anyway.
class PaintPace {
public:
    PaintPace(QWidget* w, int ms) : w_(w), ms_(ms), updates_(w->updatesEnabled())
    {
        clock_.start();
        w_->setUpdatesEnabled(false);
    }
    ~PaintPace() { w_->setUpdatesEnabled(updates_); }
    PaintPace(const PaintPace&) = delete;
    PaintPace& operator=(const PaintPace&) = delete;
    void tick(bool last) const
    {
        if (!last && clock_.elapsed() < ms_) return;
        w_->setUpdatesEnabled(true);
        w_->repaint();
        w_->setUpdatesEnabled(false);
        clock_.restart();
    }

private:
    QWidget* w_;
    int ms_;
    bool updates_;
    mutable QElapsedTimer clock_;
};

} // namespace

using compare::cellOf;

// ---- the reads a report makes of its row

namespace {

// The SQL pane, the bind and hint panes and the tuning panel of the row the record holds
void readReportRow(frmCompare& w)
{
    w.f_GetSQL(QStringLiteral("CLICK"));
    w.f_GetBindProf(QStringLiteral("CLICK"));
    w.f_GetTuneInfo(QStringLiteral("CLICK"));
    // The tuning cells as the read left them in the grid
    w.s_fgVar(QStringLiteral("TUNE"));
}

// The SQL pane again, when the first read left it empty
void readReportSql(frmCompare& w)
{
    w.f_GetSQL(QStringLiteral("CLICK"));
}

// The TO-BE plan text of the row
QString reportPlanText(frmCompare& w)
{
    return w.f_GetPlanRpt(QStringLiteral("TOBE"));
}

// The tuning panel of the row the record holds, read again after a batch
void readTuneInfo(frmCompare& w)
{
    w.f_GetTuneInfo(QStringLiteral("CLICK"));
}

} // namespace

// ---- report run

void frmCompare::s_MakeReportTop(int mode)
{
    auto& g = app::gv();
    grid::FlexGrid& fg = *fgSQLGrid;
    if (fg.cols() < 5 || (fg.rows() == 2 && fg.textMatrix(1, 1).isEmpty())) {
        mdProc::s_Msg(QStringLiteral("대상 항목이 먼저 조회되어야 합니다."));
        fgSQL->setFocus();
        return;
    }
    if (txtMkTab->text().trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("분석대상 테이블명을 입력해야 합니다."));
        mdProc::s_BlinkCtl(txtMkTab, 100, 2);
        txtMkTab->setFocus();
        return;
    }
    if (g.gv_CmpRow.col.TUNE_STATUS == 0) s_fgVar(QString());
    const int statusCol = g.gv_CmpRow.col.TUNE_STATUS;
    int complete = 0;
    if (statusCol > 0)
        for (int r = 1; r < fg.rows(); ++r)
            if (completeStatus(fg.textMatrix(r, statusCol))) ++complete;

    bool batch = false;
    if (mode == 0) {
        const QString ask = QStringLiteral("튜닝 보고서 파일(총 ") + QString::number(complete)
            + QStringLiteral("개)을 배치로 생성하시겠습니까?") + CRLF + QString(40, u'-') + CRLF
            + QStringLiteral("* 배치로 생성(Completed (tuned)) : 예 (YES)") + CRLF
            + QStringLiteral("* 현재선택된 Row만 생성 : 아니오 (NO)") + CRLF + QStringLiteral("* 취소 : 취소 (Cancel)") + CRLF;
        const app::MsgAnswer a = mdProc::s_Msg(ask, app::MsgButtons::YesNoCancel);
        if (a == app::MsgAnswer::Cancel) {
            g.gv_RptRun = false;
            pbDebug->setVisible(false);
            s_MousePoint(0);
            return;
        }
        batch = a == app::MsgAnswer::Yes;
    }

    BusyScope busy(this);
    const QString runType = batch ? QStringLiteral("BATCH") : QStringLiteral("SINGLE");
    const int first = batch ? 1 : fg.row();
    const int last = batch ? fg.rows() - 1 : fg.row();
    pbDebug->setRange(0, qMax(0, last));
    pbDebug->setValue(0);
    if (batch) {
        // Over the status bar, 30 twips below its top
        const int top = 30 / kTwipsPerPixel;
        pbDebug->setGeometry(5530 / kTwipsPerPixel, top, 7000 / kTwipsPerPixel, qMax(8, sbDebug->height() - top));
        pbDebug->raise();
        pbDebug->setVisible(true);
    }

    mv_RptCnt = 0;
    mv_RptErrCnt = 0;
    rptFailedRows_.clear();
    rptFolder_.clear();
    chkShowTInfo->setChecked(false);
    chkShowTInfo_Click();
    fg.refresh();
    fg.setRedraw(false);
    const int saved = fg.row();

    g.gv_RptTplSQL.clear();
    g.gv_RptTplHTML.clear();
    g.gv_RptTplMD.clear();
    g.gv_RptTplSQL = mdFile::f_ReadFile(templatePath(QStringLiteral("SQL")));
    g.gv_RptTplHTML = mdFile::f_ReadUTF8(templatePath(QStringLiteral("HTML")));
    txtReportPath->setText(QFileInfo(templatePath(QStringLiteral("HTML"))).fileName());
    g.gv_RptTplMD = mdFile::f_ReadUTF8(templatePath(QStringLiteral("MD")));

    QString result;
    {
        // The bar and the status bar show the run as it goes: painted every 40 ms and after the last row.
        const PaintPace pace(sbDebug, 40);
        // Every row passes through the SQL, bind and hint panes and the tuning panel; nothing is painted
        // while the rows are made, so the boxes lay out their lines once, for what they hold at the end.
        const sqltext::LayoutHold hold{txtSQLR1,     txtBindR1,     txtHintProfR1, txtHintProfR2, txtTuneSQL,
                                       txtTunePlan,  txtTuneBind,   txtTuneDesc,   txtApplyDesc,  txtReviseSQL,
                                       txtReviseBind, txtXML_T,     txtOut};
        for (int r = first; r <= last; ++r) {
            if (!g.gv_RptRun) {
                mdProc::s_Msg(QStringLiteral("튜닝 리포트 생성을 중지합니다."));
                break;
            }
            if (!fg.textMatrix(r, 1).isEmpty()) result = f_MakeTuneRpt(runType, r);
            pbDebug->setValue(r);
            pace.tick(r == last);
        }

        if (batch) {
            fg.setRow(saved);
            s_fgVar(QString());
            readTuneInfo(*this);
        }
    }
    fg.setRedraw(true);
    fg.refresh();
    if (result != QStringLiteral("에러")) {
        // The folder the files went to: the sub-folder the Options items choose, when it is there
        const QString root = compare::reportRoot(g.gv_BaseDir);
        const QString sub = compare::reportSubFolder(mnuTRptPrjNm->isChecked(), mnuTRptDBUser->isChecked(),
                                                     g.gv_CmpRow.PRJ_NM, g.gv_CmpRow.AF_DBUSER);
        QString folder = !sub.isEmpty() && QFileInfo(root + u'/' + sub).isDir() ? root + u'/' + sub : root;
        // A single report names the folder its files are in, a sub-folder of the name format's included.
        if (!batch && !rptFolder_.isEmpty()) folder = rptFolder_;
        g.gv_RptFolder = QDir::toNativeSeparators(folder);
        if (batch) {
            pbDebug->setVisible(false);
            mdProc::s_Msg(compare::reportBatchEndText(mv_RptCnt - int(rptFailedRows_.size()), rptFailedRows_));
            mnuLogFO_Click();
        } else {
            frmLOG* log = frmLOG::instance();
            log->txtLog->setFont(QFont(QStringLiteral("굴림"), 9));
            log->setLogText(result);
            mdSQL::s_SQLKeyColor(log->txtLog, 0, 0, false);
            log->showFor(this);
            const QString m = QStringLiteral("현재 Row에 대한 튜닝리포트 생성을 완료하였습니다.") + CRLF + CRLF
                + QStringLiteral("경로 : ") + g.gv_RptFolder;
            setOutText(m);
            mdProc::s_Msg(m);
        }
    }

    fg.setRow(saved);
    g.gv_RptRun = false;
    pbDebug->setVisible(false);
}

// ---- report of one row

QString frmCompare::f_MakeTuneRpt(const QString& runType, int row)
{
    auto& g = app::gv();
    grid::FlexGrid& fg = *fgSQLGrid;
    const bool batch = runType == QLatin1String("BATCH");
    fg.setRow(row);
    s_fgVar(QString());
    if (batch && !completeStatus(g.gv_CmpRow.TUNE_STATUS)) return {};

    rowReadFails_.clear();
    readReportRow(*this);
    ++mv_RptCnt;
    sbDebug->showMessage(QStringLiteral(" ") + QString::number(mv_RptCnt) + QStringLiteral(" 번째 파일 생성중..."));
    // The status bar ends with the row's outcome, whichever way the row ends.
    const auto ended = [&](bool made) {
        sbDebug->showMessage(QStringLiteral(" ") + QString::number(mv_RptCnt)
                             + (made ? QStringLiteral(" 번째 파일 생성 완료.") : QStringLiteral(" 번째 파일 생성 실패.")));
    };
    // A row whose reads failed makes no file: its report would look complete with empty sections, or
    // carry the tuning of another row.
    const auto readsFailed = [&] {
        if (rowReadFails_.isEmpty()) return false;
        const QString why = compare::rowFailureText(row, g.gv_CmpRow.BF_SQL_ID, rowReadFails_);
        rptFailedRows_ << why;
        ended(false);
        if (!batch) {
            setOutText(why);
            mdProc::s_Msg(compare::reportReadFailedText(rowReadFails_));
        }
        return true;
    };
    // A batch goes on with the next row and counts this one; a single run ends here.
    const QString failedResult = batch ? QString() : QStringLiteral("에러");
    if (readsFailed()) return failedResult;

    const app::CmpRow& r = g.gv_CmpRow;
    compare::ReportValues v;
    v.env = r.PRJ_NM;
    v.dbName = r.BF_DBNAME + QStringLiteral(" / ") + r.AF_DBNAME;
    v.module = r.MODULE;
    v.sqlId = QStringLiteral("ASIS: ") + r.BF_SQL_ID + QStringLiteral(" / TOBE: ") + r.AF_SQL_ID + QStringLiteral(" (TUNED: ")
        + txtTuneSQL_ID->text() + u')';
    v.execId = r.EXEC_ID;
    v.tobeCaptureId = r.AF_CAPTURE_ID;
    v.doId = r.DO_ID;
    v.execs = r.BF_EXECS + QStringLiteral(" / ") + r.AF_EXECS;
    v.gettime = r.BF_SDT + QStringLiteral(" / ") + r.AF_SDT;
    v.tuner = txtTunerNm->text().trimmed();
    v.tuneDt = r.TUNE_DT;
    v.applier = txtApplier->text();
    v.tuneDesc = boxText(txtTuneDesc);
    v.applyDesc = boxText(txtApplyDesc);
    v.tunePlan = boxText(txtTunePlan);
    v.stats = {r.AF_ELAP_TM, r.AF_CPU_TM, r.AF_BUFF_GET, r.AF_DISK_RD,
               r.ELAP_TIME_T2, r.CPU_TIME_T2, r.BUFF_GETS_T2, r.DISK_READS_T2};
    v.applySql = compare::reportApplyScript(txtMkTab->text(), g.gv_RepOwner, txtApplier->text(), txtApplyDept->text(),
                                            r.EXEC_ID, r.CREATED);
    const QString bindData = cellOf(fg, row, r.col.BIND_DATA);
    v.tuneSpans = cellOf(fg, row, r.col.TEMP1);
    const compare::ReportRow names = reportRow(r);

    compare::ReportFileStep step;
    step.message = [](const QString& m) { mdProc::s_Msg(m); };
    step.output = [this](const QString& m) { setOutText(m); };
    step.clipboard = [](const QString& m) { mdProc::s_SetClipboard(m); };

    // The boxes hold the same texts for both kinds (nothing between the kinds fills them): each is read
    // once. The SQL pane is read again for a kind that finds it empty.
    const QString revisedBind = boxText(txtReviseBind);
    const QString revisedSql = boxText(txtReviseSQL);
    v.tuneSql = compare::prepareReportSql(boxText(txtTuneSQL));
    QString paneSql = boxText(txtSQLR1);
    bool paneRead = false;
    bool bindsRead = false;
    QString captured, result;
    // The TO-BE plan is the same text for both kinds: read once.
    const QString tobePlan = reportPlanText(*this);
    if (readsFailed()) return failedResult;
    QString sqlPath;      // the SQL kind's file of this row, taken back when the HTML kind's read fails
    bool writeFailed = false;
    bool notWritten = false;   // a kind's file was not written (failed, or its path too long)
    const std::pair<compare::ReportKind, QString> kinds[] = {{compare::ReportKind::Sql, QStringLiteral("SQL")},
                                                            {compare::ReportKind::Html, QStringLiteral("HTML")}};
    for (const auto& [kind, ext] : kinds) {
        const QString dt1 = stampNow();
        if (flatText(revisedBind).isEmpty() && !bindsRead) {
            captured = mdSQL::f_GetBindVal(bindData, 0);
            bindsRead = true;
        }
        v.bind = compare::reportBindText(revisedBind, captured);
        if (QStringView(paneSql).trimmed().isEmpty()) {
            readReportSql(*this);
            paneSql = boxText(txtSQLR1);
            paneRead = true;
        }
        if (readsFailed()) {
            if (!sqlPath.isEmpty()) QFile::remove(sqlPath);
            return failedResult;
        }
        if (paneRead || kind == compare::ReportKind::Sql) v.oriSql = compare::reportOriginalSql(revisedSql, paneSql);
        v.oriPlan = tobePlan;
        const QString ctime = stampNow();
        const QString& tpl = kind == compare::ReportKind::Sql ? g.gv_RptTplSQL : g.gv_RptTplHTML;
        const QString text = compare::fillReport(tpl, kind, v, dt1, ctime);

        if (g.gv_FnFmt.isEmpty()) frmFnFmt::getFnFmt();
        compare::ReportFileStep::Place place;
        place.fnFmt = g.gv_FnFmt;
        place.baseDir = g.gv_BaseDir;
        place.byProject = mnuTRptPrjNm->isChecked();
        place.byDbUser = mnuTRptDBUser->isChecked();
        place.batch = batch;
        place.gridRow = row;
        place.stamp = ctime;
        step.setErrorCount(mv_RptErrCnt);
        const compare::ReportFileStep::Outcome o = step.run({ext, text}, names, place);
        mv_RptErrCnt = step.errorCount();
        if (kind == compare::ReportKind::Sql) result = o.text;
        if (kind == compare::ReportKind::Sql && o.written) {
            sqlPath = o.path;
            rptFolder_ = o.path.left(o.path.lastIndexOf(u'/'));
        }
        if (o.reported) result = QStringLiteral("에러");
        if (o.failed || o.tooLong) notWritten = true;
        if ((o.failed || (o.tooLong && batch)) && !writeFailed) {
            writeFailed = true;
            const QString why = o.tooLong ? compare::longPathMessage().section(u'\r', 0, 0) : o.error;
            rptFailedRows_ << compare::rowFailureText(row, r.BF_SQL_ID, {why + QStringLiteral(" 파일명 : ") + o.path});
        }
    }

    ended(!notWritten);
    return result;
}

// ---- Options menu: the file-name format dialog

void frmCompare::mnuSetFNReport_Click()
{
    setCursor(Qt::WaitCursor);
    app::setBusy(true);
    frmFnFmt::showFrom(this);
}
