#include "replay/frmReplay.h"
#include "replay/frmReplayLogic.h"

#include "app/FormState.h"
#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Launcher.h"
#include "app/Widgets.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"
#include "db/ConnectionText.h"
#include "db/Connections.h"
#include "db/OdbcConnection.h"
#include "grid/FlexGrid.h"
#include "repository/frmMenu1.h"
#include "repository/PrjRegistry.h"
#include "repository/frmPrjMan.h"
#include "sqltext/ColorDocument.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString ALL = QStringLiteral("[ALL]");
const QString NOT_CONNECTED = QStringLiteral("not connected to DB..");

int px(int twips) { return grid::twipsToPx(twips); }
int tw(int pixels) { return grid::pxToTwips(pixels); }

void at(QWidget* w, int left, int top, int width, int height = 315)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}
void setLeft(QWidget* w, int left) { w->move(px(left), w->y()); }
void setTop(QWidget* w, int top) { w->move(w->x(), px(top)); }
void setWidth(QWidget* w, int width) { w->resize(px(width), w->height()); }
void setHeight(QWidget* w, int height) { w->resize(w->width(), px(height)); }

QColor rgb(unsigned v) { return QColor::fromRgb(QRgb(v)); }
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

void setBack(QWidget* w, const QColor& c)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setFore(QWidget* w, const QColor& c)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

std::function<db::ConnectionPtr()>& factory()
{
    static std::function<db::ConnectionPtr()> make = [] { return db::createConnection(); };
    return make;
}

QPointer<frmReplay>& theOne()
{
    static QPointer<frmReplay> one;
    return one;
}

struct Query {
    db::RecordsetPtr rs;
    qint64 number = 0;
    QString description;
    QString errorText() const { return QString::number(number) + QStringLiteral(" - ") + description; }
};

// A statement on the repository connection, which may be missing.
Query query(const QString& sql, const db::Params& params = {})
{
    Query q;
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn) {
        q.number = 91;
        q.description = db::missingConnectionText();
        return q;
    }
    q.rs = cn->execute(sql, params);
    if (!q.rs) {
        q.number = cn->errNumber();
        q.description = cn->errDescription();
    }
    return q;
}
Query query(const repo::Statement& st) { return query(st.sql, st.params); }

QStringList firstColumn(const db::RecordsetPtr& rs, bool skipEmpty)
{
    QStringList out;
    if (!rs) return out;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString v = rs->value(0);
        if (skipEmpty && v.isEmpty()) continue;
        out << v;
    }
    return out;
}

QString provNote()
{
    return QStringLiteral("* ORA.OLEDB : Replay 수행 SQL길이 제한 없음.") + CRLF
           + QStringLiteral("* MS.OLEDB : 4,000이하 SQL만 수행가능.(CLOB지원안됨). 그러므로, ORA.OLEDB에서 바인드변수 사용하는 "
                            "DML이 정상적인 에러가 안날때, 대체 사용 용도.");
}

} // namespace

struct frmReplay::Row {
    QString tag;
    QLabel *lbl, *lblUid, *lblPwd, *lblService, *lblIp, *lblPort, *lblSid;
    QLineEdit *user, *pwd, *alias, *ip, *port, *sid;
    QCheckBox* local;
    QComboBox* type;
    QPushButton* test;
    QCheckBox* same;   // chkBindByCn on row R
    QCheckBox* use;    // rows T2 and T3
};

frmReplay::Row frmReplay::row(const QString& tag) const
{
    if (tag == QLatin1String("R"))
        return {tag, lblDBR, lblUidR, lblPWDR, lblServiceR, lblIpR, lblPortR, lblSidR, txtUIDR, txtPWDR, txtServiceR,
                txtIpR, txtPortR, txtSidR, chkLocalR, cbCnTypeR, cmdTestR, chkBindByCn, nullptr};
    if (tag == QLatin1String("T1"))
        return {tag, lblDBT1, lblUidT1, lblPWDT1, lblServiceT1, lblIpT1, lblPortT1, lblSidT1, txtUIDT1, txtPWDT1,
                txtServiceT1, txtIpT1, txtPortT1, txtSidT1, chkLocalT1, cbCnTypeT1, cmdTestT1, chkSameDBT1, nullptr};
    if (tag == QLatin1String("T2"))
        return {tag, lblDBT2, lblUidT2, lblPWDT2, lblServiceT2, lblIpT2, lblPortT2, lblSidT2, txtUIDT2, txtPWDT2,
                txtServiceT2, txtIpT2, txtPortT2, txtSidT2, chkLocalT2, cbCnTypeT2, cmdTestT2, chkSameDBT2, chkUseT2};
    return {tag, lblDBT3, lblUidT3, lblPWDT3, lblServiceT3, lblIpT3, lblPortT3, lblSidT3, txtUIDT3, txtPWDT3,
            txtServiceT3, txtIpT3, txtPortT3, txtSidT3, chkLocalT3, cbCnTypeT3, cmdTestT3, chkSameDBT3, chkUseT3};
}

// ---- creation

frmReplay* frmReplay::instance()
{
    auto& one = theOne();
    if (!one) {
        one = new frmReplay;
        one->Form_Load();
    }
    return one;
}

bool frmReplay::exists() { return !theOne().isNull(); }

void frmReplay::setConnectionFactory(std::function<db::ConnectionPtr()> make)
{
    factory() = make ? std::move(make) : [] { return db::createConnection(); };
}

db::ConnectionPtr frmReplay::makeConnection() { return factory()(); }

void frmReplay::openFromMain(const QString& statusText, const QColor& statusColor)
{
    frmReplay* w = instance();
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (w->txtCnR1->text() != statusText) {
        w->txtCnR1->setText(statusText);
        w->txtCnR1_Change();
    }
    setBack(w->txtCnR1, statusColor);
    if (QScreen* sc = w->screen()) {
        const QRect r = sc->availableGeometry();
        const int left = (r.width() - w->width()) / 2, top = (r.height() - w->height()) / 2;
        w->move(left > 0 ? r.left() + left : w->x(), top > 0 ? r.top() + top : w->y());
    }
    auto& g = app::gv();
    g.gv_FormLoading = true;
    w->show();
    w->raise();
    w->activateWindow();
    g.gv_FormLoading = false;
}

frmReplay::frmReplay()
{
    setObjectName(QStringLiteral("frmReplay"));
    setWindowTitle(QStringLiteral("::SQL Replay::"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    wire();
    sqltext::services().setReplayStatus = [this](const QString& t) { sbReplayPanel1->setText(t); };
}

frmReplay::~frmReplay()
{
    sqltext::services().setReplayStatus = nullptr;
}

// ---- building the window

namespace {
QLabel* label(QWidget* p, const char* name, const QString& text, int l, int t, int w, int h = 255)
{
    auto* x = app::make<QLabel>(p, name, text);
    at(x, l, t, w, h);
    return x;
}
QCheckBox* check(QWidget* p, const char* name, const QString& text, int l, int t, int w, bool on = false)
{
    auto* x = app::make<QCheckBox>(p, name, text);
    x->setChecked(on);
    at(x, l, t, w, 285);
    return x;
}
QLineEdit* edit(QWidget* p, const char* name, const QString& text, int l, int t, int w, int h = 315)
{
    auto* x = app::make<QLineEdit>(p, name, text);
    at(x, l, t, w, h);
    return x;
}
QComboBox* combo(QWidget* p, const char* name, int l, int t, int w, bool editable = false)
{
    auto* x = app::make<QComboBox>(p, name);
    x->setEditable(editable);
    if (editable) x->setInsertPolicy(QComboBox::NoInsert);
    at(x, l, t, w, 315);
    return x;
}
QPushButton* button(QWidget* p, const char* name, const QString& text, int l, int t, int w, int h = 315)
{
    auto* x = app::make<QPushButton>(p, name, text);
    at(x, l, t, w, h);
    return x;
}
QTextEdit* rich(QWidget* p, const char* name, int l, int t, int w, int h)
{
    auto* x = app::make<QTextEdit>(p, name);
    x->setAcceptRichText(true);
    at(x, l, t, w, h);
    return x;
}
QDateTimeEdit* picker(QWidget* p, const char* name, int l, int t, int w)
{
    auto* x = app::make<QDateTimeEdit>(p, name);
    x->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    x->setCalendarPopup(true);
    at(x, l, t, w, 315);
    return x;
}
QGroupBox* frame(QWidget* p, const char* name, const QString& title, int l, int t, int w, int h)
{
    auto* x = app::make<QGroupBox>(p, name, title);
    at(x, l, t, w, h);
    return x;
}
} // namespace

void frmReplay::build()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmReplayClient"));
    setCentralWidget(central);

    lblCnR1 = label(central, "lblCnR1", QStringLiteral("Repository DB :"), 120, 90, 1300);
    txtCnR1 = edit(central, "txtCnR1", NOT_CONNECTED, 1450, 60, 4200);
    txtCnR1->setReadOnly(true);
    setFore(txtCnR1, rgb(0x808080));
    cmdCnR1 = button(central, "cmdCnR1", QStringLiteral("..."), 5700, 45, 450, 345);
    cmdCnR1->setToolTip(QStringLiteral("Login to Repository DB"));
    lblProfNm = label(central, "lblProfNm", QString(), 6400, 90, 4000);
    cmdTest = button(central, "cmdTest", QStringLiteral("&TEST"), 10500, 45, 700);
    cmdTest->setVisible(false);

    buildProject();
    buildConnections();
    buildCategory();
    buildRunOptions();
    buildPartition();
    buildRun();
    buildMenus();
    buildRunParts();
    resize(px(15375), px(14455));
}

void frmReplay::buildProject()
{
    QWidget* c = centralWidget();
    frPrjInfo = frame(c, "frPrjInfo", QStringLiteral(" [ Project Info. ] "), 120, 420, 15000, 1250);
    QWidget* f = frPrjInfo;
    lblPrjNmR = label(f, "lblPrjNmR", QStringLiteral("[ Project 명 ]"), 270, 300, 1600);
    setFore(lblPrjNmR, rgb(0x0000FF));
    cbPrjNmR = combo(f, "cbPrjNmR", 120, 570, 1815);
    cmdRePrjNmR = button(f, "cmdRePrjNmR", QStringLiteral("↻"), 1920, 555, 300, 345);
    cmdRePrjNmR->setToolTip(QStringLiteral("Reload Script"));
    setBack(cmdRePrjNmR, rgb(0xFFC0C0));
    lblAllPrjNm = label(f, "lblAllPrjNm", QStringLiteral("map to each ASIS Project"), 120, 930, 2000);
    setFore(lblAllPrjNm, rgb(0x808080));
    lblAllPrjNm->setVisible(false);
    lblASIS = label(f, "lblASIS", QStringLiteral("AS-IS :"), 2280, 360, 800);
    setFore(lblASIS, rgb(0x0000FF));
    lblTaskNmR = label(f, "lblTaskNmR", QStringLiteral("작업명 :"), 3165, 360, 885);
    lblTaskNmR->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblExecNmR = label(f, "lblExecNmR", QStringLiteral("수행명 :"), 6270, 360, 825);
    lblExecNmR->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbTaskNmR = combo(f, "cbTaskNmR", 4110, 300, 2115);
    cbExecNmR = combo(f, "cbExecNmR", 7140, 300, 2115, true);
    chkSnapDTR = check(f, "chkSnapDTR", QStringLiteral("SnapTime :"), 9390, 330, 1450);
    cbSnapDTR = combo(f, "cbSnapDTR", 10890, 300, 705);
    dpSnapDTR = picker(f, "dpSnapDTR", 11610, 300, 1815);
    txtSQLTab = edit(f, "txtSQLTab", QStringLiteral("V$SQL"), 9000, 300, 1215);
    txtSQLTab->setToolTip(QStringLiteral("set a table name for SQL Text, Info."));
    txtSQLTab->setVisible(false);
    txtBindTab = edit(f, "txtBindTab", QStringLiteral("V$SQL_BIND_CAPTURE"), 10320, 300, 2295);
    txtBindTab->setToolTip(QStringLiteral("set a table name for SQL Bind Value."));
    txtBindTab->setVisible(false);
    chkAWR = check(f, "chkAWR", QStringLiteral("AWR"), 12720, 330, 800);
    chkAWR->setVisible(false);
    lblTOBE = label(f, "lblTOBE", QStringLiteral("TO-BE :"), 2220, 810, 850);
    setFore(lblTOBE, rgb(0x0000FF));
    lblTaskNmT = label(f, "lblTaskNmT", QStringLiteral("작업명 :"), 3180, 810, 870);
    lblTaskNmT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbTaskNmT = combo(f, "cbTaskNmT", 4110, 750, 2115);
    cmdAddTaskTOBE = button(f, "cmdAddTaskTOBE", QStringLiteral("add"), 6240, 735, 500, 345);
    lblExecNmT = label(f, "lblExecNmT", QStringLiteral("수행명 :"), 6795, 810, 825);
    lblExecNmT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbExecNmT = combo(f, "cbExecNmT", 7650, 750, 2085, true);
    cmdAddExeTOBE = button(f, "cmdAddExeTOBE", QStringLiteral("add"), 9720, 735, 500, 345);
    chkFlyRun = check(f, "chkFlyRun", QStringLiteral("ASIS from Real Server"), 10710, 780, 2685);
    chkFlyRun->setToolTip(QStringLiteral("ASIS from Real Production Server ( v$sql )"));
    setFore(chkFlyRun, rgb(0xC00000));
    cmdGetSrc = button(f, "cmdGetSrc",
                       QStringLiteral("Get script to get \"project Info.\"  from Gather Tables ( QXM$SQL, QXM$SQL_RUN )"),
                       120, 930, 8000);
    cmdGetSrc->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(txtSQLTab), static_cast<QWidget*>(txtBindTab), static_cast<QWidget*>(chkAWR)})
        w->raise();
}

void frmReplay::buildConnections()
{
    frDBInfo = frame(centralWidget(), "frDBInfo", QStringLiteral(" [ DB Connection Info. ]        "), 120, 1700,
                     15000, 1900);
    QWidget* f = frDBInfo;
    struct Spec {
        const char* tag;
        int top;
        const char* caption;
    };
    const Spec specs[] = {{"R", 300, "Repository DB :"}, {"T1", 690, "Tartet DB #1 :"},
                          {"T2", 1080, "Tartet DB #2 :"}, {"T3", 1470, "Source DB :"}};
    for (const Spec& s : specs) {
        const QString tag = QLatin1String(s.tag);
        auto name = [&](const char* prefix) { return (QLatin1String(prefix) + tag).toLatin1(); };
        const int t = s.top;
        auto* lbl = label(f, name("lblDB").constData(), QString::fromUtf8(s.caption), 390, t + 30, 1575);
        QFont bold = lbl->font();
        bold.setBold(true);
        lbl->setFont(bold);
        auto* lu = label(f, name("lblUid").constData(), QStringLiteral("User :"), 1900, t + 30, 500);
        auto* user = edit(f, name("txtUID").constData(), QString(), 2400, t, 1050);
        auto* lp = label(f, name("lblPWD").constData(), QStringLiteral("Pwd :"), 3500, t + 30, 500);
        auto* pwd = edit(f, name("txtPWD").constData(), QString(), 4035, t, 1050);
        auto* ls = label(f, name("lblService").constData(), QStringLiteral("Alias :"), 5150, t + 30, 580);
        auto* alias = edit(f, name("txtService").constData(), QString(), 5745, t, 1485);
        auto* li = label(f, name("lblIp").constData(), QStringLiteral("IP :"), 7020, t + 30, 350);
        auto* ip = edit(f, name("txtIp").constData(), QString(), 7380, t, 1245);
        auto* lpo = label(f, name("lblPort").constData(), QStringLiteral("Port :"), 8680, t + 30, 520);
        auto* port = edit(f, name("txtPort").constData(), QString(), 9210, t, 495);
        auto* lsi = label(f, name("lblSid").constData(), QStringLiteral("SID :"), 9760, t + 30, 430);
        auto* sid = edit(f, name("txtSid").constData(), QString(), 10200, t, 1035);
        auto* local = check(f, name("chkLocal").constData(), QStringLiteral("&Local"), 10500, t + 15, 795);
        auto* type = combo(f, name("cbCnType").constData(), 11280, t, 1275);
        auto* test = button(f, name("cmdTest").constData(), QStringLiteral("test"), 12570, t, 495);
        test->setToolTip(QStringLiteral("Connection Test !"));
        for (QWidget* w : {static_cast<QWidget*>(li), static_cast<QWidget*>(ip), static_cast<QWidget*>(lpo),
                           static_cast<QWidget*>(port), static_cast<QWidget*>(lsi), static_cast<QWidget*>(sid)})
            w->setVisible(false);
        local->raise();
        QCheckBox* follow = nullptr;
        if (tag == QLatin1String("R")) {
            follow = check(f, "chkBindByCn", QStringLiteral("Same to Connect"), 13125, t + 15, 1755, true);
            setFore(follow, rgb(0x0000FF));
        } else {
            follow = check(f, name("chkSameDB").constData(), QStringLiteral("Same to Repo.DB"), 13125, t + 15, 1770);
            follow->setToolTip(QStringLiteral("Target DB Same to Repo. DB  ( for SQL 수행 통계 수집 방식 )"));
        }
        QCheckBox* use = nullptr;
        if (tag == QLatin1String("T2") || tag == QLatin1String("T3"))
            use = check(f, name("chkUse").constData(), QString(), 150, t + 15, 225, tag == QLatin1String("T3"));

        if (tag == QLatin1String("R")) {
            lblDBR = lbl; lblUidR = lu; txtUIDR = user; lblPWDR = lp; txtPWDR = pwd; lblServiceR = ls;
            txtServiceR = alias; lblIpR = li; txtIpR = ip; lblPortR = lpo; txtPortR = port; lblSidR = lsi;
            txtSidR = sid; chkLocalR = local; cbCnTypeR = type; cmdTestR = test; chkBindByCn = follow;
            setFore(lbl, rgb(0x0000FF));
        } else if (tag == QLatin1String("T1")) {
            lblDBT1 = lbl; lblUidT1 = lu; txtUIDT1 = user; lblPWDT1 = lp; txtPWDT1 = pwd; lblServiceT1 = ls;
            txtServiceT1 = alias; lblIpT1 = li; txtIpT1 = ip; lblPortT1 = lpo; txtPortT1 = port; lblSidT1 = lsi;
            txtSidT1 = sid; chkLocalT1 = local; cbCnTypeT1 = type; cmdTestT1 = test; chkSameDBT1 = follow;
        } else if (tag == QLatin1String("T2")) {
            lblDBT2 = lbl; lblUidT2 = lu; txtUIDT2 = user; lblPWDT2 = lp; txtPWDT2 = pwd; lblServiceT2 = ls;
            txtServiceT2 = alias; lblIpT2 = li; txtIpT2 = ip; lblPortT2 = lpo; txtPortT2 = port; lblSidT2 = lsi;
            txtSidT2 = sid; chkLocalT2 = local; cbCnTypeT2 = type; cmdTestT2 = test; chkSameDBT2 = follow;
            chkUseT2 = use;
        } else {
            lblDBT3 = lbl; lblUidT3 = lu; txtUIDT3 = user; lblPWDT3 = lp; txtPWDT3 = pwd; lblServiceT3 = ls;
            txtServiceT3 = alias; lblIpT3 = li; txtIpT3 = ip; lblPortT3 = lpo; txtPortT3 = port; lblSidT3 = lsi;
            txtSidT3 = sid; chkLocalT3 = local; cbCnTypeT3 = type; cmdTestT3 = test; chkSameDBT3 = follow;
            chkUseT3 = use;
            setFore(lbl, rgb(0xC00000));
        }
    }
    cmdTNSOpen = button(f, "cmdTNSOpen", QStringLiteral("…"), 7260, 300, 405);
    cmdTNSOpen->setToolTip(QStringLiteral("open tnsnames.ora file"));
    cbDBTypeR = combo(f, "cbDBTypeR", 120, 1700, 1000);
    cbDBTypeR->setVisible(false);
    cbDBVerR = combo(f, "cbDBVerR", 1200, 1700, 1200);
    cbDBVerR->setVisible(false);

    // Start states: row R follows the login, row T2 is off, row T3 only with a live source.
    for (QWidget* w : {static_cast<QWidget*>(txtUIDR), static_cast<QWidget*>(txtPWDR),
                       static_cast<QWidget*>(txtServiceR), static_cast<QWidget*>(chkLocalR)})
        w->setEnabled(false);
    for (QLineEdit* e : {txtUIDR, txtPWDR, txtServiceR}) setFore(e, rgb(0x404040));
    setBack(txtServiceR, rgb(0xEEFFFF));
    setBack(txtServiceT1, rgb(0xFFFFC0));
    setBack(txtServiceT3, rgb(0xEEFFFF));
    useT2State(false);
    cbCnTypeT2->setEnabled(true);
    chkUseT3->setVisible(false);
    cbCnTypeT3->setEnabled(false);
}

void frmReplay::buildCategory()
{
    frSelCatR1 = frame(centralWidget(), "frSelCatR1", QStringLiteral("[ Target Category ] "), 120, 3630, 15000, 2100);
    QWidget* f = frSelCatR1;
    chkSelExeR1 = check(f, "chkSelExeR1", QStringLiteral("Executions >="), 120, 330, 1500, true);
    txtSelExeR1 = edit(f, "txtSelExeR1", QStringLiteral("0"), 1650, 300, 900);
    chkSelElapTmR1 = check(f, "chkSelElapTmR1", QStringLiteral("Elapse Time (ms) / Exec <="), 2700, 330, 2300, true);
    cbSelElapTmSign = combo(f, "cbSelElapTmSign", 5000, 300, 600);
    txtSelElapTmR1 = edit(f, "txtSelElapTmR1", QStringLiteral("3,000"), 5650, 300, 900);
    chkSelBGetsR1 = check(f, "chkSelBGetsR1", QStringLiteral("Buffer Gets / Exec <="), 6700, 330, 2000);
    cbSelBGetsSign = combo(f, "cbSelBGetsSign", 8700, 300, 600);
    txtSelBGetsR1 = edit(f, "txtSelBGetsR1", QStringLiteral("20,000"), 9350, 300, 900);
    chkIncudeDML = check(f, "chkIncudeDML", QStringLiteral("Include DML"), 10400, 330, 1400);
    chkIncudeDML->setToolTip(QStringLiteral("DML 제외 여부 :: default 제외 ('N' 값)"));
    setFore(chkIncudeDML, rgb(0xFF0000));
    chkSelElapTmSumR1 = check(f, "chkSelElapTmSumR1", QStringLiteral("Elapse Time (ms) >"), 120, 810, 2000);
    cbtSelElapTmSumSign = combo(f, "cbtSelElapTmSumSign", 2150, 780, 600);
    txtSelElapTmSumR1 = edit(f, "txtSelElapTmSumR1", QStringLiteral("30,000"), 2800, 780, 900);
    chkSelBGetsSumR1 = check(f, "chkSelBGetsSumR1", QStringLiteral("Buffer Gets >"), 3800, 810, 1500);
    cbSelBGetsSumSign = combo(f, "cbSelBGetsSumSign", 5300, 780, 600);
    txtSelBGetsSumR1 = edit(f, "txtSelBGetsSumR1", QStringLiteral("200,000"), 5950, 780, 1000);
    chkPxCheck = check(f, "chkPxCheck", QStringLiteral("Except parallel execution"), 7100, 810, 2800);
    chkPxCheck->setToolTip(QStringLiteral("RunTime Plan이 없는 경우, Explain Plan을 구한다."));
    chkNotLongDML = check(f, "chkNotLongDML", QStringLiteral("DML buffer gets <="), 10100, 810, 1900);
    cbNotLongDML = combo(f, "cbNotLongDML", 12000, 780, 600);
    txtNotLongDML = edit(f, "txtNotLongDML", QStringLiteral("200,000"), 12650, 780, 1000);
    txtNotLongDML->setToolTip(QStringLiteral("설정안하면 Default :: 20,000,000 blocks"));
    txtNotLongDML->setEnabled(false);
    setBack(txtNotLongDML, buttonFace());
    for (QWidget* w : {static_cast<QWidget*>(chkNotLongDML), static_cast<QWidget*>(cbNotLongDML),
                       static_cast<QWidget*>(txtNotLongDML)})
        w->setVisible(false);
    chkNotSFU = check(f, "chkNotSFU", QStringLiteral("Except \"select for update\""), 120, 1200, 2500, true);
    setFore(chkNotSFU, rgb(0x0000FF));
    chkAddCon = check(f, "chkAddCon", QStringLiteral("Add Condition :"), 6870, 1200, 1350);
    chkAddCon->setMinimumHeight(px(600));
    setHeight(chkAddCon, 600);
    txtAddCon = rich(f, "txtAddCon", 8280, 1170, 4155, 765);
    chkSessParam = check(f, "chkSessParam", QStringLiteral("Session parameter :"), 120, 1500, 1600);
    txtSessParam = rich(f, "txtSessParam", 1740, 1500, 5000, 465);
    cmdGetColNm = button(f, "cmdGetColNm", QStringLiteral("ColName"), 12480, 1170, 700, 765);
    chkExpInsValues = check(f, "chkExpInsValues", QStringLiteral("Except \"insert  ... values()\""), 120, 1900, 2500, true);
    chkExpInsValues->setVisible(false);
    chkExceptFullR1 = check(f, "chkExceptFullR1", QStringLiteral("Except Full Scan"), 2700, 1900, 2000);
    chkExceptFullR1->setVisible(false);
}

void frmReplay::buildRunOptions()
{
    frRunOptR1 = frame(centralWidget(), "frRunOptR1", QStringLiteral(" [ Run Options ] "), 120, 5760, 15000, 3050);
    QWidget* f = frRunOptR1;
    chkRunUserBySQL = check(f, "chkRunUserBySQL", QStringLiteral("Set Run User By each SQL"), 120, 2900, 2400, true);
    chkRunUserBySQL->setVisible(false);
    setFore(chkRunUserBySQL, rgb(0x808080));
    chkSetRUserR1 = check(f, "chkSetRUserR1", QStringLiteral("Set RunUser"), 120, 330, 1300);
    txtSetRUserR1 = edit(f, "txtSetRUserR1", QString(), 1450, 300, 1200);
    txtSetRUserR1->setToolTip(QStringLiteral("Set force Run User"));
    setBack(txtSetRUserR1, buttonFace());
    lblRunCntR1 = label(f, "lblRunCntR1", QStringLiteral("* RunCount : "), 2800, 330, 1200);
    lblRunCntR1->setToolTip(QStringLiteral("Execute Count for each SQL:: default값 1"));
    txtRunCntR1 = edit(f, "txtRunCntR1", QStringLiteral("2"), 4000, 300, 500);
    lblExptErr = label(f, "lblExptErr", QStringLiteral("* Run Category :"), 4700, 330, 1400);
    cbExptErr = combo(f, "cbExptErr", 6100, 300, 2200);
    chkExeSQLNot = check(f, "chkExeSQLNot", QStringLiteral("Filter By ExecTime :"), 8450, 330, 1800);
    chkExeSQLNot->setToolTip(QStringLiteral("TOBE_EXEC_DT ( ERROR | SUCESS Filter By ExecTime : )"));
    cbExeSQLNot = combo(f, "cbExeSQLNot", 10250, 300, 500);
    dpExeSQLNot = picker(f, "dpExeSQLNot", 10800, 300, 2000);

    chkNoFetchR1 = check(f, "chkNoFetchR1", QStringLiteral("Do not fetch !"), 120, 660, 1500);
    chkMaxFetchR1 = check(f, "chkMaxFetchR1", QStringLiteral("Max fetch (rows) :"), 1700, 660, 1800, true);
    txtMaxFetchR1 = edit(f, "txtMaxFetchR1", QStringLiteral("50000"), 3500, 630, 900);
    setBack(txtMaxFetchR1, Qt::white);
    chkMaxRunTimeR1 = check(f, "chkMaxRunTimeR1", QStringLiteral("Max run-time (sec) :"), 4550, 660, 1900, true);
    chkMaxRunTimeR1->setToolTip(QStringLiteral("최대 SQL 수행 시간 제한(절대값(초)) :: 설정안하면, default값 60,000초"));
    txtMaxRunTimeR1 = edit(f, "txtMaxRunTimeR1", QStringLiteral("30"), 6450, 630, 600);
    txtMaxRunTimeR1->setToolTip(QStringLiteral("최대 SQL 수행 시간 제한(절대값(초))"));
    chkMaxRunTimeRatio = check(f, "chkMaxRunTimeRatio", QStringLiteral("Max run-time (배수@as-is) :"), 7200, 660, 2600, true);
    chkMaxRunTimeRatio->setToolTip(
        QStringLiteral("SQL 수행 시간 제한(AS-IS 수행시간 대비 배수):: 설정안하면, default값 1,000배"));
    txtMaxRunTimeRatio = edit(f, "txtMaxRunTimeRatio", QStringLiteral("3"), 9800, 630, 600);
    txtMaxRunTimeRatio->setToolTip(
        QStringLiteral("SQL 수행 시간 제한(AS-IS 수행시간 대비 배수). 500ms hard parsing time 이상조건. 소숫점 지원."));

    chkUseRevisedSQL = check(f, "chkUseRevisedSQL", QStringLiteral("Run w/ \"Revised SQL\""), 120, 990, 2200);
    chkUseRevisedSQL->setToolTip(QStringLiteral("Run with \"Revised SQL & Bind Values\""));
    setFore(chkUseRevisedSQL, rgb(0x0000FF));
    chkUseTunedSQL = check(f, "chkUseTunedSQL", QStringLiteral("Run w/ \"Tuned SQL\""), 2400, 990, 2000);
    chkUseTunedSQL->setToolTip(QStringLiteral("Run with \"Tuned SQL & Bind Values\""));
    setFore(chkUseTunedSQL, rgb(0x0000FF));
    chkUseSP = check(f, "chkUseSP", QStringLiteral("Run w/ \"(ASIS) SQL Profile\""), 4500, 990, 2500);
    chkUseSP->setToolTip(QStringLiteral("Run with \"[ASIS] SQL Profile\""));
    setFore(chkUseSP, rgb(0x008000));
    lblProfCat = label(f, "lblProfCat", QStringLiteral("category"), 7100, 990, 800);
    lblProfCat->setVisible(false);
    cbProfCat = combo(f, "cbProfCat", 7900, 960, 1200);
    cbProfCat->setToolTip(QStringLiteral("SQL Profile Category"));
    cbProfCat->setVisible(false);

    chkBindVal2Null = check(f, "chkBindVal2Null", QStringLiteral("Set a Value to Null 4 NoCapture"), 120, 1320, 2800, true);
    chkBindVal2Null->setToolTip(QStringLiteral(
        "Set a Value to Null ( for No Captured Bind Value :: select-list, update set, insert values etc..)"));
    setFore(chkBindVal2Null, rgb(0xC00000));
    chkSQLhd = check(f, "chkSQLhd", QStringLiteral("Use SQL Exec id Head"), 3000, 1320, 2200);
    chkSQLhd->setToolTip(QStringLiteral("Use SQL Execution ID Header like /*+ QXM_** */ "));
    setFore(chkSQLhd, rgb(0xC00000));
    chkRunExpPlan = check(f, "chkRunExpPlan", QStringLiteral("Use Explain Plan"), 5300, 1320, 1800);
    setFore(chkRunExpPlan, rgb(0x0000FF));
    chkDistSidPhv = check(f, "chkDistSidPhv", QStringLiteral("Run only one for sql_id + phv combination"), 7200, 1320,
                          3500);
    chkDistSidPhv->setToolTip(QStringLiteral(
        "SQL_ID + PLAN_HASH_VALUE가 같은 경우 EXECUTION 회수가 가장 높은 1개만 수행한다."));
    chkDistDbuser = check(f, "chkDistDbuser", QStringLiteral("+ dbuser"), 10800, 1320, 1150);
    chkDistDbuser->setEnabled(false);
    lblDoId = label(f, "lblDoId", QStringLiteral("* Syntax to extract Do_Id"), 12000, 1290, 2700);

    chkSetNLSParam = check(f, "chkSetNLSParam", QStringLiteral("Set Session Date Format : "), 120, 1680, 2600);
    chkSetNLSParam->setToolTip(QStringLiteral("Set NLS_DATE_FORMAT Paramete (@NLS_SESSION_PARAMETERS)"));
    txtSetNLSParam = edit(f, "txtSetNLSParam", QStringLiteral("DD-MON-RR"), 2750, 1650, 1500);
    txtSetNLSParam->setAlignment(Qt::AlignCenter);
    txtSetNLSParam->setEnabled(false);
    setBack(txtSetNLSParam, buttonFace());
    chktBaseDTFmt = check(f, "chktBaseDTFmt", QStringLiteral("Set Bind Value Date Format :"), 4400, 1680, 2600);
    txtBaseDTFmt = edit(f, "txtBaseDTFmt", QStringLiteral("MM/DD/YYYY HH24/MI/SS"), 7000, 1650, 2300);
    txtBaseDTFmt->setAlignment(Qt::AlignCenter);
    txtBaseDTFmt->setEnabled(false);
    setBack(txtBaseDTFmt, buttonFace());
    chkWarmUp = check(f, "chkWarmUp", QStringLiteral("[WarmingUp] Mode"), 9450, 1680, 2000);
    setFore(chkWarmUp, rgb(0x008000));

    chkMaxSQLCnt = check(f, "chkMaxSQLCnt", QStringLiteral("Max # of SQL <="), 120, 2130, 1700);
    txtMaxSQLCnt = edit(f, "txtMaxSQLCnt", QStringLiteral("1,000"), 1850, 2085, 900);
    chkSQLCntEach = check(f, "chkSQLCntEach", QStringLiteral("for each"), 2850, 2130, 1000);
    chkSQLCntEach->setToolTip(QStringLiteral("SQL Count by each Kestrun.exe"));
    chkSQLCntEach->setVisible(false);
    chkDelayTm = check(f, "chkDelayTm", QStringLiteral("Delay time 4 Get Stats (ms) :"), 4000, 2130, 2600);
    chkDelayTm->setToolTip(QStringLiteral("delay time for Guarantee to get SQL Stats"));
    setFore(chkDelayTm, rgb(0xC00000));
    txtDelayTm = edit(f, "txtDelayTm", QStringLiteral("1000"), 6600, 2085, 600);
    txtDelayTm->setToolTip(QStringLiteral("delay time for Guarantee to get SQL Stats"));
    lblSleep = label(f, "lblSleep", QStringLiteral("* sleep(ms)"), 7350, 2130, 900);
    lblSleep->setToolTip(QStringLiteral("sleep time(ms) between Run SQLs"));
    txtSleep = edit(f, "txtSleep", QStringLiteral("10"), 8250, 2085, 500);
    txtSleep->setToolTip(QStringLiteral("sleep time(ms) between Run SQLs"));
    lblRunDesc = label(f, "lblRunDesc", QStringLiteral("Run Desc.: "), 8900, 2130, 900);
    txtRunDesc = edit(f, "txtRunDesc", QString(), 9800, 2085, 3000, 330);

    const QString replaceTip =
        QStringLiteral("Replace String for Runtime SQLText (StrO1::StrT1(줄바꿈)StrO2::StrT2(줄바꿈),...)");
    chkReplaceSQL = check(f, "chkReplaceSQL", QStringLiteral("Replace SQLText"), 120, 2580, 1700);
    chkReplaceSQL->setToolTip(replaceTip);
    txtReplaceSQL = rich(f, "txtReplaceSQL", 1850, 2550, 4000, 420);
    txtReplaceSQL->setToolTip(replaceTip);
    lblDelCmt = label(f, "lblDelCmt", QStringLiteral("* Remove in SQLText :                                + "), 6000,
                      2580, 3000);
    lblDelCmt->setToolTip(QStringLiteral("Remove Comments & Binding Variables"));
    setFore(lblDelCmt, rgb(0xC00000));
    lblDelCmt->setVisible(false);
    cbDelCmt = combo(f, "cbDelCmt", 9000, 2550, 2200);
    cbDelCmt->setVisible(false);
    cbBindVar = combo(f, "cbBindVar", 11300, 2550, 800);
    cbBindVar->setVisible(false);
    cbBindVar->setEnabled(false);
    chkConvNL = check(f, "chkConvNL", QStringLiteral("NewLine (Unix->Dos)"), 12200, 2580, 2500, true);
    chkConvNL->setToolTip(QStringLiteral(
        "SQL Conversion Unix to Dos for New Line Character. ( Line Feed => Carriage Return +  Line Feed )"));
    setFore(chkConvNL, rgb(0xC00000));
    chkConvNL->setEnabled(false);
    chkConvNL->setVisible(false);
    chkDelSingleCmt = check(f, "chkDelSingleCmt", QStringLiteral("Remove single comment lines"), 2700, 2900, 2600);
    chkDelSingleCmt->setVisible(false);
    txtDoId = rich(f, "txtDoId", 12000, 1530, 2700, 465);
    txtDoId->setToolTip(QStringLiteral("Syntax for extracting do_id from v$sql."));
}

void frmReplay::buildPartition()
{
    frPartOpt = frame(centralWidget(), "frPartOpt", QStringLiteral(" [ Partition for Generator / Logging ] "), 120, 8840,
                      15000, 700);
    QWidget* f = frPartOpt;
    lblRunPartCnt = label(f, "lblRunPartCnt", QStringLiteral("* Load Generator Count : "), 120, 330, 2100);
    cbRunPartCnt = combo(f, "cbRunPartCnt", 2250, 300, 800);
    chkNoPart = check(f, "chkNoPart", QStringLiteral("No Partitiong (All Run)"), 3360, 330, 2300);
    lblPartBy = label(f, "lblPartBy", QStringLiteral("* Partition By :"), 5700, 330, 1300);
    cbPartBy = combo(f, "cbPartBy", 7000, 300, 2200);
    cbPartBy->setToolTip(QStringLiteral(" SQL 및 Bind 변수 추출 from ..."));
    cbOrdByPart = combo(f, "cbOrdByPart", 9250, 300, 800);
    cbOrdByPart->setToolTip(cbPartBy->toolTip());
    optNoPart << app::makeIndexed<QRadioButton>(f, "optNoPart", 0, QStringLiteral("No Order By"))
              << app::makeIndexed<QRadioButton>(f, "optNoPart", 1, QStringLiteral("Order By Random"));
    at(optNoPart[0], 5700, 330, 1800, 285);
    at(optNoPart[1], 7550, 330, 2000, 285);
    optNoPart[1]->setChecked(true);
    for (QRadioButton* o : optNoPart) o->setVisible(false);
    lblFileLog = label(f, "lblFileLog", QStringLiteral("* 파일 로깅 :"), 10740, 330, 1100);
    cbFileLog = combo(f, "cbFileLog", 11850, 300, 1500);
}

void frmReplay::buildRun()
{
    QWidget* c = centralWidget();
    chkReplay = check(c, "chkReplay", QStringLiteral("Replay"), 120, 9600, 1500);
    chkReplay->setMinimumHeight(px(600));
    setHeight(chkReplay, 600);
    chkSO = check(c, "chkSO", QStringLiteral("script only"), 1700, 9600, 1400);
    chkAutoRun = check(c, "chkAutoRun", QStringLiteral("Auto Run"), 1700, 9900, 1400);
    cmdSingleRun = button(c, "cmdSingleRun", QStringLiteral("Run!! Stand Alone"), 3200, 9600, 1000, 800);
    lblRunNo = label(c, "lblRunNo", QStringLiteral("RunNo."), 4300, 9600, 700);
    cbRunNo = combo(c, "cbRunNo", 4300, 9900, 700);
    txtSDT = edit(c, "txtSDT", QString(), 5100, 9750, 1500);
    cmdGetPSQL = button(c, "cmdGetPSQL", QStringLiteral("View SQL for Kestrun"), 6700, 9700, 2300, 400);
    cmdGetPFile = button(c, "cmdGetPFile", QStringLiteral("Create Config File for Kestrun"), 9100, 9700, 2600, 400);
    cmdOpenLogFd = button(c, "cmdOpenLogFd", QStringLiteral("Open Log Folder"), 11800, 9700, 1800, 400);
    cmdOpenLogFd->setVisible(false);
    frKestrun = frame(c, "frKestrun", QString(), 120, 10450, 15000, 900);
    txtOut = rich(c, "txtOut", 120, 11400, 15000, 700);
    txtSQL = rich(c, "txtSQL", 120, 12150, 15000, 1030);

    sbReplay = app::make<QStatusBar>(this, "sbReplay");
    setStatusBar(sbReplay);
    sbReplayPanel1 = new QLabel(sbReplay);
    sbReplayPanel1->setObjectName(QStringLiteral("sbReplayPanel1"));
    sbReplay->addWidget(sbReplayPanel1, 1);
}

void frmReplay::buildMenus()
{
    auto item = [this](QMenu* m, const char* name, const QString& caption, bool checkable = false) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(checkable);
        return a;
    };
    mnuAction = menuBar()->addMenu(QStringLiteral("&Action"));
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    mnuUseSimple = item(mnuAction, "mnuUseSimple", QStringLiteral("* Use Advanced Mode (&S)"), true);

    mnuGoMain = menuBar()->addAction(QStringLiteral("[ Go&to Main ]"));
    mnuGoMain->setObjectName(QStringLiteral("mnuGoMain"));

    mnuOpt = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOpt->setObjectName(QStringLiteral("mnuOpt"));
    mnuPwdChr = item(mnuOpt, "mnuPwdChr", QStringLiteral("Show password as asterisk(*)"), true);
    mnuOpt->addSeparator();
    mnuClientCursor = item(mnuOpt, "mnuClientCursor", QStringLiteral("CursorLocation = Client"), true);
    mnuClientCursor->setChecked(true);
    mnuInitFetch = item(mnuOpt, "mnuInitFetch", QStringLiteral("Initial Fetch Array Size @Replay"));
    mnuNextFetch = item(mnuOpt, "mnuNextFetch", QStringLiteral("Next Fetch Array Size @Replay"));

    mnuProf = menuBar()->addMenu(QStringLiteral("&Profiles"));
    mnuProf->setObjectName(QStringLiteral("mnuProf"));
    mnuSaveProf = item(mnuProf, "mnuSaveProf", QStringLiteral("Save Named Profile (Category && Options Only) (&S)"));
    mnuSaveProfFull = item(mnuProf, "mnuSaveProfFull", QStringLiteral("Save Named Profile (Full) (&D)"));
    mnuGetProf = item(mnuProf, "mnuGetProf", QStringLiteral("Get List of Named Profile (&G)"));
    mnuProf->addSeparator();
    mnuSaveProfTemp = item(mnuProf, "mnuSaveProfTemp", QStringLiteral("Save NoName Profile Temporarily (&T)"));
    mnuGetTempProf = item(mnuProf, "mnuGetTempProf", QStringLiteral("Get NoName Profile (&E)"));
    mnuProf->addSeparator();
    mnuPFOpen = item(mnuProf, "mnuPFOpen", QStringLiteral("Open Profile Folder (&F)"));
}

// ---- signals: user actions run the handlers; code-made changes call them itself

void frmReplay::wire()
{
    // Check boxes: clicked comes from the user (and click()), never from setChecked.
    const QList<QPair<QCheckBox*, void (frmReplay::*)()>> checks = {
        {chkSnapDTR, nullptr}, {chkAWR, &frmReplay::chkAWR_Click}, {chkFlyRun, &frmReplay::chkFlyRun_Click},
        {chkLocalR, &frmReplay::chkLocalR_Click}, {chkLocalT1, &frmReplay::chkLocalT1_Click},
        {chkLocalT2, &frmReplay::chkLocalT2_Click}, {chkLocalT3, &frmReplay::chkLocalT3_Click},
        {chkSameDBT1, &frmReplay::chkSameDBT1_Click}, {chkSameDBT2, &frmReplay::chkSameDBT2_Click},
        {chkSameDBT3, &frmReplay::chkSameDBT3_Click}, {chkUseT2, &frmReplay::chkUseT2_Click},
        {chkUseT3, &frmReplay::chkUseT3_Click}, {chkBindByCn, &frmReplay::chkBindByCn_Click},
        {chkSetRUserR1, &frmReplay::chkSetRUserR1_Click}, {chktBaseDTFmt, &frmReplay::chktBaseDTFmt_Click},
        {chkSetNLSParam, &frmReplay::chkSetNLSParam_Click}, {chkReplaceSQL, &frmReplay::chkReplaceSQL_Click},
        {chkAddCon, &frmReplay::chkAddCon_Click}, {chkSessParam, &frmReplay::chkSessParam_Click},
        {chkNotLongDML, &frmReplay::chkNotLongDML_Click}, {chkNoFetchR1, &frmReplay::chkNoFetchR1_Click},
        {chkIncudeDML, &frmReplay::chkIncudeDML_Click}, {chkMaxSQLCnt, &frmReplay::chkMaxSQLCnt_Click},
        {chkUseSP, &frmReplay::chkUseSP_Click}, {chkDistSidPhv, &frmReplay::chkDistSidPhv_Click},
        {chkRunUserBySQL, &frmReplay::chkRunUserBySQL_Click}, {chkNoPart, &frmReplay::chkNoPart_Click},
        {chkDelayTm, &frmReplay::chkDelayTm_Click}, {chkMaxRunTimeR1, &frmReplay::chkMaxRunTimeR1_Click},
        {chkMaxRunTimeRatio, &frmReplay::chkMaxRunTimeRatio_Click}, {chkBindVal2Null, &frmReplay::chkBindVal2Null_Click},
        {chkNotSFU, &frmReplay::chkNotSFU_Click}, {chkSO, &frmReplay::chkSO_Click},
        {chkDistDbuser, &frmReplay::chkDistDbuser_Click}, {chkUseTunedSQL, &frmReplay::chkUseTunedSQL_Click},
        {chkExeSQLNot, &frmReplay::chkExeSQLNot_Click}, {chkWarmUp, &frmReplay::chkWarmUp_Click}};
    for (const auto& [box, handler] : checks)
        if (handler) connect(box, &QCheckBox::clicked, this, handler);

    const QList<QPair<QComboBox*, void (frmReplay::*)()>> combos = {
        {cbPrjNmR, &frmReplay::cbPrjNmR_Click}, {cbTaskNmR, &frmReplay::cbTaskNmR_Click},
        {cbTaskNmT, &frmReplay::cbTaskNmT_Click}, {cbExecNmR, &frmReplay::cbExecNmR_Click},
        {cbExecNmT, &frmReplay::cbExecNmT_Click}, {cbCnTypeR, &frmReplay::cbCnTypeR_Click},
        {cbCnTypeT1, &frmReplay::cbCnTypeT1_Click}, {cbCnTypeT2, &frmReplay::cbCnTypeT2_Click},
        {cbCnTypeT3, &frmReplay::cbCnTypeT3_Click}, {cbExptErr, &frmReplay::cbExptErr_Click},
        {cbPartBy, &frmReplay::cbPartBy_Click}, {cbDelCmt, &frmReplay::cbDelCmt_Click},
        {cbProfCat, &frmReplay::cbProfCat_Click}};
    for (const auto& [cb, handler] : combos) connect(cb, &QComboBox::activated, this, handler);

    connect(cmdTest, &QPushButton::clicked, this, &frmReplay::cmdTest_Click);
    connect(cmdCnR1, &QPushButton::clicked, this, &frmReplay::cmdCnR1_Click);
    connect(cmdTestR, &QPushButton::clicked, this, &frmReplay::cmdTestR_Click);
    connect(cmdTestT1, &QPushButton::clicked, this, &frmReplay::cmdTestT1_Click);
    connect(cmdTestT2, &QPushButton::clicked, this, &frmReplay::cmdTestT2_Click);
    connect(cmdTestT3, &QPushButton::clicked, this, &frmReplay::cmdTestT3_Click);
    connect(cmdTNSOpen, &QPushButton::clicked, this, &frmReplay::cmdTNSOpen_Click);
    connect(cmdRePrjNmR, &QPushButton::clicked, this, &frmReplay::cmdRePrjNmR_Click);
    connect(cmdGetSrc, &QPushButton::clicked, this, &frmReplay::cmdGetSrc_Click);
    connect(cmdAddTaskTOBE, &QPushButton::clicked, this, &frmReplay::cmdAddTaskTOBE_Click);
    connect(cmdAddExeTOBE, &QPushButton::clicked, this, &frmReplay::cmdAddExeTOBE_Click);
    connect(cmdGetColNm, &QPushButton::clicked, this, &frmReplay::cmdGetColNm_Click);

    for (const auto& [box, tag] : {std::pair{txtUIDR, "R"}, std::pair{txtPWDR, "R"}, std::pair{txtServiceR, "R"},
                                   std::pair{txtUIDT1, "T1"}, std::pair{txtPWDT1, "T1"}, std::pair{txtServiceT1, "T1"},
                                   std::pair{txtUIDT2, "T2"}, std::pair{txtPWDT2, "T2"}, std::pair{txtServiceT2, "T2"},
                                   std::pair{txtUIDT3, "T3"}, std::pair{txtPWDT3, "T3"}, std::pair{txtServiceT3, "T3"}}) {
        const QString t = QLatin1String(tag);
        connect(box, &QLineEdit::textEdited, this, [this, t] { s_SetCnBkColor(t); });
    }

    // A checkable item turns its mark before triggered; the handlers turn it themselves.
    connect(mnuUseSimple, &QAction::triggered, this, [this] {
        mnuUseSimple->setChecked(!mnuUseSimple->isChecked());
        mnuUseSimple_Click();
    });
    connect(mnuPwdChr, &QAction::triggered, this, [this] {
        mnuPwdChr->setChecked(!mnuPwdChr->isChecked());
        mnuPwdChr_Click();
    });
    connect(mnuClientCursor, &QAction::triggered, this, &frmReplay::mnuClientCursor_Click);
    connect(mnuGoMain, &QAction::triggered, this, &frmReplay::mnuGoMain_Click);
    connect(mnuOpt, &QMenu::aboutToShow, this, &frmReplay::mnuOpt_Click);
    connect(mnuInitFetch, &QAction::triggered, this, &frmReplay::mnuInitFetch_Click);
    connect(mnuNextFetch, &QAction::triggered, this, &frmReplay::mnuNextFetch_Click);
    connect(mnuSaveProf, &QAction::triggered, this, &frmReplay::mnuSaveProf_Click);
    connect(mnuSaveProfFull, &QAction::triggered, this, &frmReplay::mnuSaveProfFull_Click);
    connect(mnuGetProf, &QAction::triggered, this, &frmReplay::mnuGetProf_Click);
    connect(mnuSaveProfTemp, &QAction::triggered, this, &frmReplay::mnuSaveProfTemp_Click);
    connect(mnuGetTempProf, &QAction::triggered, this, &frmReplay::mnuGetTempProf_Click);
    connect(mnuPFOpen, &QAction::triggered, this, &frmReplay::mnuPFOpen_Click);

    // Focus, key and mouse events of single controls
    QList<QWidget*> watched = {txtSelExeR1, txtSelElapTmR1, txtSelBGetsR1, txtSelElapTmSumR1, txtSelBGetsSumR1,
                               txtNotLongDML, txtMaxFetchR1, txtMaxRunTimeR1, txtMaxSQLCnt, txtRunCntR1, txtRunDesc,
                               txtSetNLSParam, txtSQLTab, txtBindTab, txtUIDR, txtPWDR, txtServiceR, cmdCnR1,
                               cbExecNmT};
    if (cbExecNmT->lineEdit()) watched << cbExecNmT->lineEdit();
    for (QTextEdit* t : {txtAddCon, txtSessParam, txtDoId, txtReplaceSQL, txtOut, txtSQL}) watched << t << t->viewport();
    for (QWidget* w : watched) w->installEventFilter(this);
}

bool frmReplay::eventFilter(QObject* o, QEvent* e)
{
    QWidget* w = qobject_cast<QWidget*>(o);
    // A rich text box takes its mouse events on its viewport.
    if (w && w->parentWidget()) {
        auto* te = qobject_cast<QTextEdit*>(w->parentWidget());
        if (te && te->viewport() == w) w = te;
    }
    if (!w) return QMainWindow::eventFilter(o, e);
    if (cbExecNmT->lineEdit() && w == cbExecNmT->lineEdit()) w = cbExecNmT;
    const QEvent::Type type = e->type();

    if (type == QEvent::FocusOut) {
        for (QLineEdit* n : {txtSelExeR1, txtSelElapTmR1, txtSelBGetsR1, txtSelElapTmSumR1, txtSelBGetsSumR1,
                             txtNotLongDML, txtMaxFetchR1, txtMaxRunTimeR1, txtMaxSQLCnt})
            if (w == n) numberBox_LostFocus(n);
        if (w == txtRunCntR1) txtRunCntR1_LostFocus();
        else if (w == txtRunDesc) txtRunDesc_LostFocus();
        else if (w == txtSetNLSParam) txtSetNLSParam_LostFocus();
        else if (w == txtSQLTab) txtSQLTab_LostFocus();
        else if (w == txtBindTab) txtBindTab_LostFocus();
        else if (w == txtUIDR) txtUIDR_LostFocus();
        else if (w == txtPWDR) txtPWDR_LostFocus();
        else if (w == txtServiceR) txtServiceR_LostFocus();
        else if (w == txtAddCon || w == txtSessParam) keyColor(static_cast<QTextEdit*>(w));
        else if (w == txtDoId) txtDoId_LostFocus();
        else if (w == txtReplaceSQL) txtReplaceSQL_LostFocus();
    } else if (type == QEvent::FocusIn) {
        if (w == txtRunDesc) txtRunDesc_GotFocus();
        else if (w == txtDoId) txtDoId_GotFocus();
        else if (w == txtReplaceSQL) txtReplaceSQL_GotFocus();
    } else if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            if (w == txtRunDesc) { txtRunDesc_LostFocus(); return true; }
            if (w == txtDoId) { txtDoId_LostFocus(); return true; }
            if (w == txtReplaceSQL) { txtReplaceSQL_LostFocus(); return true; }
        }
        if (w == cbExecNmT && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            cbExecNmT_KeyDown(13);
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(e);
        const int button = me->button() == Qt::LeftButton ? 1 : me->button() == Qt::RightButton ? 2 : 4;
        if (w == cmdCnR1) cmdCnR1_MouseUp(button);
        else if (button == 1 && w == txtRunCntR1) txtRunCntR1_Click();
        else if (button == 1 && (w == txtAddCon || w == txtSessParam || w == txtDoId))
            conditionBox_Click(static_cast<QTextEdit*>(w));
        else if (button == 1 && w == txtReplaceSQL) txtReplaceSQL_Click();
        else if (w == txtAddCon || w == txtSessParam || w == txtDoId || w == txtOut || w == txtSQL)
            textBox_MouseUp(static_cast<QTextEdit*>(w), button);
    }
    return QMainWindow::eventFilter(o, e);
}

void frmReplay::setCheck(QCheckBox* c, bool on)
{
    if (!c || c->isChecked() == on) return;
    c->setChecked(on);
    app::runHandler(this, c->objectName(), "Click");
}

void frmReplay::selectIndex(QComboBox* cb, int index)
{
    if (!cb || index < 0 || index >= cb->count()) return;
    cb->setCurrentIndex(index);
    app::runHandler(this, cb->objectName(), "Click");
}

void frmReplay::fill(QComboBox* cb, const QStringList& items, int selected)
{
    cb->clear();
    cb->addItems(items);
    selectIndex(cb, selected);
}

void frmReplay::setOut(const QString& text) { txtOut->setPlainText(QString(text).replace(CRLF, QStringLiteral("\n"))); }

void frmReplay::keyColor(QTextEdit* box) { mdSQL::s_SQLKeyColor(box, 0, 0, false); }

// ---- load, activation, resize, close

void frmReplay::Form_Load()
{
    auto& g = app::gv();
    g.gv_FormLoading = true;
    g.gv_InitQuiet = true;
    g.gv_CurMode = QStringLiteral("REPLAY");

    if (cbPrjNmR->count() == 0) {
        g.gv_AskForm = this;
        frmMenu1::instance()->mnuPrjList_Click();
    }
    if (cbPrjNmR->count() > 0) selectIndex(cbPrjNmR, 0);
    s_SetInit();
    mdProc::s_FormCtlReg(QStringLiteral("GET"), this, QStringLiteral("RM"));
    lblProfNm->clear();
    keyColor(txtDoId);
    if (txtSessParam->toPlainText().isEmpty())
        txtSessParam->setPlainText(replay::defaultSessionParams().replace(CRLF, QStringLiteral("\n")));
    if (txtSetNLSParam->text().trimmed().isEmpty()) txtSetNLSParam->setText(g.gv_NLSDateFmt);
    cmdSingleRun->setText(QStringLiteral("Run!!\nStand\nAlone"));
    cmdGetColNm->setText(QStringLiteral("Get!!\nColumns\nName"));
    chkAddCon->setText(QStringLiteral("Add\nCondition :"));
    db::cns().lastLogin.reset();
    keyColor(txtAddCon);
    keyColor(txtSessParam);
    setHeight(this, 14455);
    fill(cbRunNo, replay::runNumbers(), 0);

    QString mode, init, next;
    const int root = mdRegistry::HKEY_CURRENT_USER;
    mdRegistry::f_RegGet(root, g.gv_RegKey, QStringLiteral("FETCH_MODE"), mode);
    mdRegistry::f_RegGet(root, g.gv_RegKey, QStringLiteral("INIT_FETCH"), init);
    mdRegistry::f_RegGet(root, g.gv_RegKey, QStringLiteral("NEXT_FETCH"), next);
    const replay::FetchSettings f = replay::loadFetch(mdRegistry::f_CutNul(mode), mdRegistry::f_CutNul(init),
                                                      mdRegistry::f_CutNul(next), {m_FetchMode, m_InitFetch, m_NextFetch});
    m_FetchMode = f.mode;
    m_InitFetch = f.initFetch;
    m_NextFetch = f.nextFetch;

    setCheck(chkBindByCn, true);
    s_RunSimple();
    s_SetPwdChr();
    m_LastWinState = 0;
    Form_Resize();
    g.gv_FormLoading = false;
    g.gv_InitQuiet = false;
    loaded_ = true;
}

void frmReplay::s_SetInit()
{
    fill(cbProfCat, replay::profCatItems(), 0);
    fill(cbRunPartCnt, replay::runPartCounts(), 0);
    fill(cbPartBy, replay::partByItems(), 1);
    fill(cbOrdByPart, replay::ordByItems(), 0);
    fill(cbSnapDTR, replay::compareSigns(), 0);
    // A week before the load, to the minute
    QDateTime weekAgo = QDateTime::currentDateTime().addDays(-7);
    weekAgo.setTime(QTime(weekAgo.time().hour(), weekAgo.time().minute(), 0));
    dpSnapDTR->setDateTime(weekAgo);
    fill(cbExeSQLNot, replay::compareSigns(), 0);
    dpExeSQLNot->setDateTime(weekAgo);
    fill(cbExptErr, replay::exptErrItems(), 0);
    fill(cbDBTypeR, replay::dbTypeItems(), 0);
    fill(cbFileLog, replay::fileLogItems(), 1);
    fill(cbDBVerR, replay::dbVerItems(), 0);
    for (QComboBox* cb : {cbCnTypeR, cbCnTypeT1, cbCnTypeT2, cbCnTypeT3}) fill(cb, replay::connectionTypes(), 0);
    cbSelBGetsSign->addItems(replay::bgetsSigns());
    selectIndex(cbSelBGetsSign, 0);
    for (int i = 0; i < cbSelBGetsSign->count(); ++i)
        for (QComboBox* cb : {cbSelElapTmSign, cbtSelElapTmSumSign, cbSelBGetsSumSign, cbNotLongDML})
            cb->addItem(cbSelBGetsSign->itemText(i));
    for (QComboBox* cb : {cbSelElapTmSign, cbtSelElapTmSumSign, cbSelBGetsSumSign, cbNotLongDML}) selectIndex(cb, 0);
    fill(cbDelCmt, replay::delCmtItems(), 0);
    fill(cbBindVar, replay::bindVarItems(), 0);
}

void frmReplay::Form_Activate()
{
    auto& g = app::gv();
    g.gv_CurMode = QStringLiteral("REPLAY");
    const auto& h = app::hooks();
    const QString mainText = h.repStatusText ? h.repStatusText() : QString();
    if (h.repStatusText && txtCnR1->text() != mainText) {
        txtCnR1->setText(mainText);
        txtCnR1_Change();
        if (h.repStatusColor) setBack(txtCnR1, h.repStatusColor());
        g.gv_InitQuiet = true;
        // This window's list is the one to refresh, whichever window asked last.
        g.gv_AskForm = this;
        frmMenu1::instance()->mnuPrjList_Click();
        g.gv_InitQuiet = false;
    }
    setFore(txtCnR1, txtCnR1->text() == NOT_CONNECTED ? rgb(0x808080) : QColor(Qt::black));
}

void frmReplay::Form_Resize()
{
    if (inResize_) return;
    inResize_ = true;
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    if ((m_LastWinState == 2 && state == 0) || app::gv().gv_FormLoading) {
        if (QScreen* sc = screen()) {
            if (const auto h = replay::fitHeight(tw(sc->availableGeometry().height()))) {
                move(x(), 0);
                setHeight(this, *h);
            }
        }
    }
    m_LastWinState = state;
    if (const auto h = replay::sqlBoxHeight(tw(height()))) setHeight(txtSQL, *h);
    if (tw(width()) > 15375) setWidth(this, replay::clampWidth(tw(width())));
    inResize_ = false;
}

void frmReplay::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (loaded_) Form_Resize();
}

void frmReplay::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (!loaded_) return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
    if (e->type() == QEvent::WindowStateChange) Form_Resize();
}

void frmReplay::closeEvent(QCloseEvent* e)
{
    Form_QueryUnload();
    QMainWindow::closeEvent(e);
}

void frmReplay::mnuPwdChr_Click()
{
    mnuPwdChr->setChecked(!mnuPwdChr->isChecked());
    s_SetPwdChr();
}

void frmReplay::s_SetPwdChr()
{
    const auto mode = mnuPwdChr->isChecked() ? QLineEdit::Password : QLineEdit::Normal;
    for (QLineEdit* p : {txtPWDR, txtPWDT1, txtPWDT2, txtPWDT3}) p->setEchoMode(mode);
}

// ---- simple and advanced layout

void frmReplay::mnuUseSimple_Click()
{
    mnuUseSimple->setChecked(!mnuUseSimple->isChecked());
    s_RunSimple();
}

void frmReplay::s_RunSimple()
{
    const bool adv = mnuUseSimple->isChecked();
    for (const replay::Place& p : replay::layoutPlaces()) {
        QWidget* w = findChild<QWidget*>(QLatin1String(p.control));
        if (!w) continue;
        const int v = adv ? p.advanced : p.simple;
        switch (p.prop) {
        case replay::Place::Left: setLeft(w, v); break;
        case replay::Place::Top: setTop(w, v); break;
        case replay::Place::Width: setWidth(w, v); break;
        case replay::Place::Height: setHeight(w, v); break;
        }
    }
    if (!adv) {
        for (const QString& n : replay::simpleClearedOptions()) setCheck(findChild<QCheckBox*>(n), false);
        chkNoPart_Click();
        setCheck(chkUseT2, false);
    }
    frPartOpt->setTitle(adv ? QStringLiteral(" [ Partition for Generator / Logging ] ") : QString());
    frPartOpt->setFlat(!adv);

    for (const QString& n : replay::advancedOnlyControls()) {
        if (n == QLatin1String("mnuProf")) mnuProf->menuAction()->setVisible(adv);
        else if (QWidget* w = findChild<QWidget*>(n)) w->setVisible(adv);
    }
    s_SetShowHideReal();
    if (adv) {
        chkNoPart_Click();
    } else {
        for (QWidget* w : {static_cast<QWidget*>(optNoPart[0]), static_cast<QWidget*>(optNoPart[1]),
                           static_cast<QWidget*>(lblPartBy), static_cast<QWidget*>(cbPartBy),
                           static_cast<QWidget*>(cbOrdByPart)})
            w->setVisible(false);
    }
    cbPrjNmR->setFocus();
}

// ---- Options and Profiles menus

void frmReplay::mnuGoMain_Click()
{
    if (app::hooks().showMain) app::hooks().showMain();
}

void frmReplay::mnuOpt_Click()
{
    const replay::FetchSettings f{m_FetchMode, m_InitFetch, m_NextFetch};
    const bool client = m_FetchMode == QLatin1String("CLIENT");
    mnuClientCursor->setChecked(client);
    mnuInitFetch->setEnabled(client);
    mnuNextFetch->setEnabled(client);
    mnuInitFetch->setText(replay::fetchCaption(true, f));
    mnuNextFetch->setText(replay::fetchCaption(false, f));
}

void frmReplay::mnuClientCursor_Click()
{
    const bool toClient = m_FetchMode != QLatin1String("CLIENT");
    m_FetchMode = toClient ? QStringLiteral("CLIENT") : QStringLiteral("SERVER");
    mnuClientCursor->setChecked(toClient);
    mdRegistry::f_RegSet(mdRegistry::HKEY_CURRENT_USER, app::gv().gv_RegKey, QStringLiteral("FETCH_MODE"), m_FetchMode);
}

void frmReplay::fetchMenu(bool initial)
{
    int& value = initial ? m_InitFetch : m_NextFetch;
    const QString entry = mdProc::f_Input(replay::fetchPrompt(initial), QString::number(value), QString());
    const replay::FetchEntry r = replay::fetchEntry(entry, initial ? 50 : 1);
    if (!r.value) {
        mdProc::s_Msg(r.message);
        return;
    }
    value = *r.value;
    mdRegistry::f_RegSet(mdRegistry::HKEY_CURRENT_USER, app::gv().gv_RegKey,
                         initial ? QStringLiteral("INIT_FETCH") : QStringLiteral("NEXT_FETCH"), QString::number(value));
}

void frmReplay::mnuInitFetch_Click() { fetchMenu(true); }
void frmReplay::mnuNextFetch_Click() { fetchMenu(false); }

void frmReplay::saveProfile(bool full)
{
    auto& g = app::gv();
    const QString prompt = full ? QStringLiteral("저장할 Replay 프로파일명을 입력하십시오.") + CRLF + CRLF
                                      + QStringLiteral("(전체 항목이 저장됩니다.)")
                                : QStringLiteral("저장할 Replay 프로파일명을 입력하십시오.") + CRLF
                                      + QStringLiteral("(Category & Options 항목만 저장됩니다.)");
    const QString title = full ? QStringLiteral("Save Replay Profile (Full)") : QStringLiteral("Save Replay Profile (Partial)");
    const QString entry = mdProc::f_Input(prompt, title, replay::proposedProfileName(g.gv_ProfReplayNm, full));
    const QString name = replay::profileNameFromEntry(entry, full);
    if (name.isEmpty()) return;
    if (const QString bad = replay::checkProfileName(name); !bad.isEmpty()) {
        mdProc::s_Msg(bad);
        return;
    }
    const QString saveName = full ? name + QStringLiteral(".[FULL]") : name;
    const QString fileName = saveName + QStringLiteral(".prof");
    const QString quoted = u'"' + name + u'"';
    const bool exists = QFileInfo::exists(app::findFileNoCase(g.gv_ProfReplayDir, fileName));
    const QString question =
        exists ? quoted + QStringLiteral(" 프로파일명 설정이 이미 존재합니다.") + CRLF + CRLF + QStringLiteral("계속 저장하시겠습니까?")
               : (full ? QStringLiteral("현재 Replay 설정(FULL)을") : QStringLiteral("현재 Replay 설정(Category & Options Only)을"))
                     + CRLF + quoted + QStringLiteral(" 프로파일명으로 저장하시겠습니까?");
    if (mdProc::s_Msg(question, app::MsgButtons::YesNo, app::MsgIcon::Question) != app::MsgAnswer::Yes) return;
    if (!mdProc::s_ProfileFile(QStringLiteral("SET"), this, saveName, full ? QStringLiteral("FULL") : QStringLiteral("PARTIAL"))) {
        mdProc::s_Msg(quoted + QStringLiteral(" 프로파일을 저장하지 못했습니다.") + CRLF + CRLF
                      + QDir::toNativeSeparators(QDir(g.gv_ProfReplayDir).filePath(fileName)));
        return;
    }
    mdProc::s_Msg(QStringLiteral(" ") + quoted
                  + (full ? QStringLiteral(" 프로파일 설정((FULL)이 저장되었습니다.")
                          : QStringLiteral(" 프로파일 설정((Category & Options Only)이 저장되었습니다.")));
}

void frmReplay::mnuSaveProf_Click() { saveProfile(false); }
void frmReplay::mnuSaveProfFull_Click() { saveProfile(true); }

void frmReplay::mnuGetProf_Click() { mdProc::s_SelProfile(this); }

void frmReplay::mnuSaveProfTemp_Click()
{
    mdProc::s_FormCtlReg(QStringLiteral("SET"), this, QStringLiteral("RM"));
    mdProc::s_Msg(QStringLiteral("현재 설정이 임시로 저장되었습니다.") + CRLF
                  + QStringLiteral("비정상 종료되는 경우 다시시작시 기본값으로 사용됩니다."));
}

void frmReplay::mnuGetTempProf_Click()
{
    mdProc::s_FormCtlReg(QStringLiteral("GET"), this, QStringLiteral("RM"));
    mdProc::s_Msg(QStringLiteral("마지막 임시 설정(Temporary Profile)을 가져왔습니다."));
}

void frmReplay::mnuPFOpen_Click()
{
    // The folder profiles are written to, fixed at start-up.
    const QString dir = app::gv().gv_ProfReplayDir;
    QDir().mkpath(dir);
    app::openPath(dir);
}

// ---- connection panel

void frmReplay::cmdCnR1_Click()
{
    if (app::hooks().openLogin) app::hooks().openLogin(QStringLiteral("R2"), this);
}

void frmReplay::cmdCnR1_MouseUp(int button)
{
    if (button != 2) return;
    frmMenu1::popDisCn(QStringLiteral("R2"), QCursor::pos());
}

void frmReplay::txtCnR1_Change()
{
    if (!chkBindByCn->isChecked()) return;
    if (txtCnR1->text().trimmed().isEmpty()) return;
    const app::LastLogin& last = app::gv().gv_LastLogin;
    // The type comes from the login's own connection, not from the item the box happens to show.
    const db::ConnectionPtr cn = db::cns().lastLogin;
    const replay::LoginRow row = replay::rowForLogin(last.provider, last.alias, cn ? cn->dbmsName() : QString());
    if (!row.type.isEmpty()) {
        for (int i = 0; i < cbCnTypeR->count(); ++i) {
            if (cbCnTypeR->itemText(i) != row.type) continue;
            selectIndex(cbCnTypeR, i);
            break;
        }
    }
    const QString pwd = last.password();
    const QList<QPair<QString, QLineEdit*>> fields = {{last.user, txtUIDR},  {pwd, txtPWDR},       {row.alias, txtServiceR},
                                                      {last.ip, txtIpR},     {last.port, txtPortR}, {last.service, txtSidR}};
    for (const auto& [v, box] : fields)
        if (!v.isEmpty()) box->setText(v);
    chkSameDBT1_Click();
    chkSameDBT2_Click();
    chkSameDBT3_Click();
}

void frmReplay::copyRepBox(const char* box)
{
    const QString base = QLatin1String(box);
    auto* src = findChild<QLineEdit*>(base + u'R');
    if (!src) return;
    for (const char* t : {"T1", "T2", "T3"}) {
        auto* same = findChild<QCheckBox*>(QStringLiteral("chkSameDB") + QLatin1String(t));
        auto* dst = findChild<QLineEdit*>(base + QLatin1String(t));
        if (same && dst && same->isChecked()) dst->setText(src->text());
    }
}

void frmReplay::txtUIDR_LostFocus() { copyRepBox("txtUID"); }
void frmReplay::txtPWDR_LostFocus() { copyRepBox("txtPWD"); }
void frmReplay::txtServiceR_LostFocus() { copyRepBox("txtService"); }

void frmReplay::s_SetCnBkColor(const QString& row)
{
    // Editing a row keeps the colours of its last test.
    Q_UNUSED(row);
}

void frmReplay::s_SetDBStr() {}

void frmReplay::cmdTest_Click() { mdProc::s_Msg(QString::number(tw(width()))); }

void frmReplay::testRow(const QString& tag)
{
    const Row r = row(tag);
    const replay::RowInput in{r.type->currentText(), r.user->text(), r.pwd->text(), r.alias->text(),
                              r.ip->text(),          r.port->text(), r.sid->text()};
    const replay::RowCheck check = replay::checkRow(in);
    if (!check.ok()) {
        mdProc::s_Msg(check.message);
        QLineEdit* focus = nullptr;
        switch (check.field) {
        case replay::RowField::User: focus = r.user; break;
        case replay::RowField::Password: focus = r.pwd; break;
        case replay::RowField::Alias: focus = r.alias; break;
        case replay::RowField::Ip: focus = r.ip; break;
        case replay::RowField::Port: focus = r.port; break;
        case replay::RowField::Sid: focus = r.sid; break;
        case replay::RowField::None: break;
        }
        if (focus) focus->setFocus();
        return;
    }
    app::setBusy(true);
    const db::ConnectionPtr cn = factory()();
    db::cns().lastLogin = cn;
    const QString text = replay::testOpenText(in);
    const bool ok = cn && cn->open(text);
    app::setBusy(false);
    const QColor back = ok ? rgb(0xD0FFD0) : QColor(Qt::white);
    for (QLineEdit* e : {r.user, r.pwd, r.alias}) setBack(e, back);
    if (ok) {
        mdProc::s_Msg(QStringLiteral("연결 성공!"));
        return;
    }
    const qint64 number = cn ? cn->errNumber() : 0;
    const QString description = cn ? cn->errDescription() : QStringLiteral("No database driver is available.");
    mdProc::s_Msg(QStringLiteral("연결 실패! (연결구문 clipboard 복사).") + CRLF + CRLF + QString::number(number)
                  + QStringLiteral(" - ") + description);
    // The text is copied for the user to check; the password stays masked.
    mdProc::s_SetClipboard(login::maskPassword(replay::isOdbcAlias(in.alias) ? text : replay::testConnectionString(in)));
}

void frmReplay::cmdTestR_Click() { testRow(QStringLiteral("R")); }
void frmReplay::cmdTestT1_Click() { testRow(QStringLiteral("T1")); }
void frmReplay::cmdTestT2_Click() { testRow(QStringLiteral("T2")); }
void frmReplay::cmdTestT3_Click() { testRow(QStringLiteral("T3")); }

void frmReplay::cmdTNSOpen_Click() { frmMenu1::instance()->mnuTNSOpen_Click(); }

void frmReplay::typeVisibility(const QString& tag)
{
    const Row r = row(tag);
    const bool oracle = replay::isOracleType(r.type->currentText());
    const bool tibero = replay::isTiberoType(r.type->currentText());
    // The source row shows nothing while the workload comes from the repository.
    const bool rowShown = tag != QLatin1String("T3") || chkFlyRun->isChecked();
    if (!oracle && !tibero) return;
    for (QWidget* w : {static_cast<QWidget*>(r.lblIp), static_cast<QWidget*>(r.ip), static_cast<QWidget*>(r.lblPort),
                       static_cast<QWidget*>(r.port), static_cast<QWidget*>(r.lblSid), static_cast<QWidget*>(r.sid)})
        w->setVisible(tibero && rowShown);
    r.local->setVisible(oracle && rowShown);
    if (tag == QLatin1String("R")) cmdTNSOpen->setVisible(oracle);
}

void frmReplay::typeLayout(const QString& tag)
{
    const Row r = row(tag);
    const QString type = r.type->currentText();
    if (replay::isOracleType(type)) {
        setBack(r.type, rgb(0xFFC0C0));
        setWidth(r.alias, 1485);
    } else if (replay::isTiberoType(type)) {
        setBack(r.type, rgb(0xC0FFC0));
        setWidth(r.alias, 1245);
    }
    typeVisibility(tag);
    if (tag != QLatin1String("R")) {
        setOut(provNote());
        keyColor(txtOut);
    }
    txtOut->setFocus();
}

void frmReplay::cbCnTypeR_Click() { typeLayout(QStringLiteral("R")); }
void frmReplay::cbCnTypeT1_Click() { typeLayout(QStringLiteral("T1")); }
void frmReplay::cbCnTypeT2_Click() { typeLayout(QStringLiteral("T2")); }
void frmReplay::cbCnTypeT3_Click() { typeLayout(QStringLiteral("T3")); }

void frmReplay::localClick(const QString& tag)
{
    const Row r = row(tag);
    if (r.local->isChecked()) {
        r.alias->setText(QStringLiteral("(local)"));
        r.alias->setEnabled(false);
        r.test->setFocus();
    } else {
        r.alias->setEnabled(true);
        r.alias->setFocus();
    }
}

void frmReplay::chkLocalR_Click() { localClick(QStringLiteral("R")); }
void frmReplay::chkLocalT1_Click() { localClick(QStringLiteral("T1")); }
void frmReplay::chkLocalT2_Click() { localClick(QStringLiteral("T2")); }
void frmReplay::chkLocalT3_Click() { localClick(QStringLiteral("T3")); }

void frmReplay::sameLocked(const QString& tag, bool locked)
{
    const Row r = row(tag);
    const QColor text = locked ? rgb(0xFFFFC0) : QColor(Qt::black);
    for (QLineEdit* e : {r.user, r.pwd, r.ip, r.port, r.sid}) setFore(e, text);
    if (tag == QLatin1String("T1")) {
        if (locked) setBack(r.alias, rgb(0xFFFFC0));
        setFore(r.alias, QColor(Qt::black));
    } else {
        setFore(r.alias, text);
    }
    for (QWidget* w : {static_cast<QWidget*>(r.user), static_cast<QWidget*>(r.pwd), static_cast<QWidget*>(r.alias),
                       static_cast<QWidget*>(r.local), static_cast<QWidget*>(r.type), static_cast<QWidget*>(r.ip),
                       static_cast<QWidget*>(r.port), static_cast<QWidget*>(r.sid)})
        w->setEnabled(!locked);
}

void frmReplay::sameDbClick(const QString& tag)
{
    const Row r = row(tag);
    const Row rep = row(QStringLiteral("R"));
    if (!r.same->isChecked()) {
        // Target #2 switched off stays disabled until its Use box is ticked again.
        if (r.use && !r.use->isChecked() && tag == QLatin1String("T2")) {
            sameLocked(tag, false);
            useT2State(false);
            return;
        }
        sameLocked(tag, false);
        return;
    }
    auto copyType = [&] {
        if (r.type->currentIndex() != rep.type->currentIndex()) selectIndex(r.type, rep.type->currentIndex());
    };
    r.user->setText(rep.user->text());
    r.pwd->setText(rep.pwd->text());
    r.alias->setText(rep.alias->text());
    if (tag != QLatin1String("T1")) copyType();
    r.ip->setText(rep.ip->text());
    r.port->setText(rep.port->text());
    r.sid->setText(rep.sid->text());
    if (tag == QLatin1String("T1")) copyType();
    sameLocked(tag, true);
}

void frmReplay::chkSameDBT1_Click() { sameDbClick(QStringLiteral("T1")); }
void frmReplay::chkSameDBT2_Click() { sameDbClick(QStringLiteral("T2")); }
void frmReplay::chkSameDBT3_Click() { sameDbClick(QStringLiteral("T3")); }

void frmReplay::useT2State(bool on)
{
    const QList<QWidget*> ctls = {lblDBT2, lblUidT2, lblPWDT2, lblServiceT2, txtUIDT2, txtPWDT2, txtServiceT2,
                                  chkLocalT2, cmdTestT2, chkSameDBT2, cbCnTypeT2, txtIpT2, txtPortT2, txtSidT2};
    for (QWidget* w : ctls) w->setEnabled(on);
    if (!on) {
        for (QLineEdit* e : {txtUIDT2, txtPWDT2, txtServiceT2, txtIpT2, txtPortT2, txtSidT2}) setBack(e, buttonFace());
        return;
    }
    for (QLineEdit* e : {txtUIDT2, txtPWDT2, txtIpT2, txtPortT2, txtSidT2}) setBack(e, Qt::white);
    setBack(txtServiceT2, rgb(0xFFFFC0));
}

void frmReplay::chkUseT2_Click()
{
    if (!chkUseT2->isChecked()) {
        useT2State(false);
        return;
    }
    useT2State(true);
    setCheck(chkSameDBT2, false);
    chkSameDBT2_Click();
}

void frmReplay::chkUseT3_Click() {}

void frmReplay::chkBindByCn_Click()
{
    if (chkBindByCn->isChecked()) {
        setFore(chkBindByCn, rgb(0x0000FF));
        txtCnR1_Change();
    } else {
        setFore(chkBindByCn, QColor(Qt::black));
    }
    cmdTestR->setFocus();
}

// ---- workload source

void frmReplay::cbPrjNmR_Click()
{
    for (QComboBox* cb : {cbTaskNmR, cbTaskNmT, cbExecNmR, cbExecNmT}) {
        cb->clear();
        cb->setEditText(QString());
    }
    const QString project = cbPrjNmR->currentText();
    const QString owner = app::gv().gv_RepOwner;
    const Query asis = query(replay::asisTasksStatement(owner, project));
    if (!asis.rs) {
        mdProc::s_Msg(QStringLiteral("Get TASK_Name (AS-IS) : ") + asis.errorText());
    } else {
        const QStringList tasks = firstColumn(asis.rs, false);
        if (!tasks.isEmpty() || project == ALL) cbTaskNmR->addItem(ALL);
        cbTaskNmR->addItems(tasks);
        selectIndex(cbTaskNmR, project == ALL ? 0 : 1);
    }
    const Query tobe = query(replay::tobeTasksStatement(owner, project));
    if (!tobe.rs) {
        mdProc::s_Msg(QStringLiteral("Get TASK_Name (TO-BE) : ") + tobe.errorText());
    } else {
        cbTaskNmT->addItems(firstColumn(tobe.rs, false));
        selectIndex(cbTaskNmT, 0);
    }
    setOut(project);
    lblAllPrjNm->setVisible(project == ALL);
}

void frmReplay::cbTaskNmR_Click()
{
    cbExecNmR->clear();
    cbExecNmR->setEditText(QString());
    if (cbTaskNmR->currentIndex() < 1) {
        cbExecNmR->addItem(ALL);
        selectIndex(cbExecNmR, 0);
    } else {
        const Query q = query(replay::executionsStatement(app::gv().gv_RepOwner, cbPrjNmR->currentText(),
                                                          cbTaskNmR->currentText(), QStringLiteral("ASIS")));
        if (!q.rs) {
            mdProc::s_Msg(QStringLiteral("GET Execution Name (AS-IS) : ") + q.errorText());
        } else if (q.rs->recordCount() > 0) {
            cbExecNmR->addItem(ALL);
            cbExecNmR->addItems(firstColumn(q.rs, true));
            selectIndex(cbExecNmR, 1);
        }
    }
    setOut(cbTaskNmR->currentText());
}

void frmReplay::cbTaskNmT_Click()
{
    cbExecNmT->clear();
    cbExecNmT->setEditText(QString());
    const Query q = query(replay::executionsStatement(app::gv().gv_RepOwner, cbPrjNmR->currentText(),
                                                      cbTaskNmT->currentText(), QStringLiteral("TOBE")));
    if (!q.rs) {
        mdProc::s_Msg(QStringLiteral("GET Execution Name (TO-BE) : ") + q.errorText());
    } else {
        // A new task has a row without execution; it lists nothing.
        cbExecNmT->addItems(firstColumn(q.rs, true));
        selectIndex(cbExecNmT, 0);
    }
    setOut(cbTaskNmT->currentText());
}

void frmReplay::cbExecNmR_Click() { setOut(cbExecNmR->currentText()); }
void frmReplay::cbExecNmT_Click() { setOut(cbExecNmT->currentText()); }

void frmReplay::cbExecNmT_KeyDown(int key)
{
    if (key == 13) cmdAddExeTOBE_Click();
}

void frmReplay::chkFlyRun_Click()
{
    const bool live = chkFlyRun->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(cbTaskNmR), static_cast<QWidget*>(cbExecNmR),
                       static_cast<QWidget*>(chkSnapDTR), static_cast<QWidget*>(cbSnapDTR),
                       static_cast<QWidget*>(dpSnapDTR)})
        w->setVisible(!live);
    for (QWidget* w : {static_cast<QWidget*>(txtSQLTab), static_cast<QWidget*>(txtBindTab), static_cast<QWidget*>(chkAWR)})
        w->setVisible(live);
    if (live) {
        for (QCheckBox* c : {chkUseRevisedSQL, chkUseTunedSQL, chkUseSP}) setCheck(c, false);
        chkAWR_Click();
    } else {
        lblTaskNmR->setText(QStringLiteral("작업명:"));
        setWidth(lblTaskNmR, 885);
        lblTaskNmR->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setLeft(lblTaskNmR, 3165);
        lblExecNmR->setText(QStringLiteral("수행명:"));
        setWidth(lblExecNmR, 825);
        setLeft(lblExecNmR, 6270);
        lblExecNmR->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    s_SetShowHideReal();
}

void frmReplay::chkAWR_Click()
{
    const bool awr = chkAWR->isChecked();
    const QColor back = awr ? rgb(0xFFE0E0) : rgb(0xE0FFE0);
    setBack(txtSQLTab, back);
    setBack(txtBindTab, back);
    setLeft(txtSQLTab, awr ? 10300 : 9000);
    setWidth(txtSQLTab, awr ? 1000 : 1215);
    setLeft(txtBindTab, awr ? 11620 : 10320);
    setWidth(txtBindTab, awr ? 1000 : 2295);
    lblTaskNmR->setText(awr ? QStringLiteral("작업명: [AWR]") : QStringLiteral("작업명: [REAL]"));
    lblExecNmR->setText(awr ? QStringLiteral("수행명: [AWR]                              SNAP_ID :                ~")
                            : QStringLiteral("수행명: [REAL]             테이블명 :"));
    setWidth(lblTaskNmR, 2500);
    lblTaskNmR->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setLeft(lblTaskNmR, 3395);
    setWidth(lblExecNmR, 7500);
    setLeft(lblExecNmR, 5570);
    lblExecNmR->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QWidget* w : {static_cast<QWidget*>(txtSQLTab), static_cast<QWidget*>(txtBindTab), static_cast<QWidget*>(chkAWR)})
        w->raise();
    s_GetTxtVal();
    txtSQLTab->setFocus();
}

void frmReplay::s_SetShowHideReal()
{
    const bool live = chkFlyRun->isChecked();
    const bool adv = mnuUseSimple->isChecked();
    for (QCheckBox* c : {chkUseRevisedSQL, chkUseTunedSQL, chkUseSP}) c->setVisible(!live && adv);
    for (QWidget* w : {static_cast<QWidget*>(lblExptErr), static_cast<QWidget*>(cbExptErr),
                       static_cast<QWidget*>(chkExeSQLNot), static_cast<QWidget*>(cbExeSQLNot),
                       static_cast<QWidget*>(dpExeSQLNot)})
        w->setVisible(!live);
    for (QWidget* w : {static_cast<QWidget*>(lblDBT3), static_cast<QWidget*>(lblUidT3), static_cast<QWidget*>(txtUIDT3),
                       static_cast<QWidget*>(lblPWDT3), static_cast<QWidget*>(txtPWDT3),
                       static_cast<QWidget*>(lblServiceT3), static_cast<QWidget*>(txtServiceT3),
                       static_cast<QWidget*>(chkLocalT3), static_cast<QWidget*>(cmdTestT3),
                       static_cast<QWidget*>(cbCnTypeT3), static_cast<QWidget*>(chkSameDBT3)})
        w->setVisible(live);
    typeVisibility(QStringLiteral("T3"));
}

void frmReplay::s_GetTxtVal()
{
    const QString key = app::gv().gv_RegKey;
    const int root = mdRegistry::HKEY_CURRENT_USER;
    auto read = [&](const QString& name) {
        QString v;
        mdRegistry::f_RegGet(root, key, name, v);
        return mdRegistry::f_CutNul(v);
    };
    const bool awr = chkAWR->isChecked();
    const QString sqlTab = read(replay::sqlTabValueName(awr));
    const QString bindTab = read(replay::bindTabValueName(awr));
    txtSQLTab->setText(sqlTab.isEmpty() ? replay::sqlTabDefault(awr) : sqlTab);
    txtBindTab->setText(bindTab.isEmpty() ? replay::bindTabDefault(awr) : bindTab);
}

void frmReplay::txtSQLTab_LostFocus()
{
    const QString v = txtSQLTab->text().trimmed();
    if (v.isEmpty()) return;
    mdRegistry::f_RegSet(mdRegistry::HKEY_CURRENT_USER, app::gv().gv_RegKey, replay::sqlTabValueName(chkAWR->isChecked()), v);
}

void frmReplay::txtBindTab_LostFocus()
{
    const QString v = txtBindTab->text().trimmed();
    if (v.isEmpty()) return;
    mdRegistry::f_RegSet(mdRegistry::HKEY_CURRENT_USER, app::gv().gv_RegKey, replay::bindTabValueName(chkAWR->isChecked()), v);
}

void frmReplay::cmdRePrjNmR_Click() { frmMenu1::popPrjMan(this, QCursor::pos()); }

void frmReplay::cmdGetSrc_Click() { frmPrjMan::showWindow(this)->cmdGetSrc_Click(); }

void frmReplay::cmdAddTaskTOBE_Click() { s_AddTaskExec(QStringLiteral("TASK")); }
void frmReplay::cmdAddExeTOBE_Click() { s_AddTaskExec(QStringLiteral("EXEC")); }

void frmReplay::s_AddTaskExec(const QString& kind)
{
    const bool task = kind == QLatin1String("TASK");
    if (cbPrjNmR->currentIndex() < 0 || cbPrjNmR->currentText().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("유효한 PROJECT 명을 선택해야 합니다."));
        mdProc::s_BlinkCtl(cbPrjNmR, 100, 0);
        return;
    }
    if (!task && (cbTaskNmT->currentText().isEmpty() || cbTaskNmT->currentIndex() < 0)) {
        mdProc::s_Msg(QStringLiteral("유효한 TASK 명을 선택해야 합니다."));
        mdProc::s_BlinkCtl(cbTaskNmT, 100, 0);
        return;
    }
    // The repository connection is shared: work another window left open on it is not ours to end.
    const db::ConnectionPtr cn = db::cns().rep;
    if (cn && (cn->inTransaction() || cn->isExecuting())) {
        mdProc::s_Msg(repo::otherTransactionText());
        return;
    }
    replay::AddInput in;
    in.kind = task ? QStringLiteral("TASK") : QStringLiteral("EXEC");
    in.project = cbPrjNmR->currentText();
    in.stamp = mdProc::f_DateToStamp(QDateTime::currentDateTime());
    QComboBox* target = task ? cbTaskNmT : cbExecNmT;
    const QString def = replay::addDefault(in.kind, target->currentText(), cbTaskNmR->currentText(), in.stamp);
    const QString name = mdProc::f_Input(replay::addPrompt(in.kind), replay::addTitle(in.kind), def).trimmed().toUpper();
    if (name.isEmpty()) {
        mdProc::s_Msg(QStringLiteral("입력값이 없습니다."));
        return;
    }
    if (task) {
        in.task = name;
    } else {
        in.task = cbTaskNmT->currentText().trimmed().toUpper();
        in.execution = name;
    }
    for (int i = 0; i < target->count(); ++i) {
        if (target->itemText(i).toUpper() != name) continue;
        selectIndex(target, i);
        mdProc::s_Msg(QStringLiteral("이미 존재하는 ") + replay::addNoun(in.kind) + QStringLiteral("명입니다."));
        mdProc::s_BlinkCtl(target, 100, 0);
        return;
    }
    if (mdProc::s_Msg(replay::addConfirmText(in), app::MsgButtons::YesNo) != app::MsgAnswer::Yes) return;

    const QString owner = app::gv().gv_RepOwner;
    if (!task && cbExecNmT->currentText().isEmpty() && cbExecNmT->count() == 0) {
        in.firstExecution = true;
        const repo::Statement count = repo::taskRowCountStatement(owner, in.project, in.task, QStringLiteral("TOBE"));
        const Query q = query(count);
        if (!q.rs) {
            mdProc::s_Msg(u'\'' + in.execution + QStringLiteral("' 작업에 대한 수행명 확인 실패! ") + q.description);
            return;
        }
        in.taskRowCount = q.rs->eof() ? 0 : q.rs->value(0).toInt();
    }
    const QList<repo::Statement> sts = replay::addStatements(owner, in);
    QString error;
    int failed = -1;
    if (!cn) {
        mdProc::s_Msg(replay::addFailureText(in.kind, 0, int(sts.size()), db::missingConnectionText()));
        return;
    }
    if (!repo::executeAllInTransaction(*cn, sts, &error, &failed)) {
        mdProc::s_Msg(replay::addFailureText(in.kind, failed, int(sts.size()), error));
        return;
    }
    target->addItem(name);
    selectIndex(target, target->count() - 1);
    mdProc::s_Msg(replay::addNoun(in.kind) + QStringLiteral("명 추가(변경)가 완료되었습니다."));
    mdProc::s_BlinkCtl(target, 100, 0);
    cbExecNmT->setFocus();
}

// ---- run options

namespace {
void pairedBox(QWidget* box, bool on, const QColor& onBack, bool focus)
{
    box->setEnabled(on);
    setBack(box, on ? onBack : buttonFace());
    if (on && focus) box->setFocus();
}
} // namespace

void frmReplay::chkSetRUserR1_Click()
{
    pairedBox(txtSetRUserR1, chkSetRUserR1->isChecked(), Qt::white, true);
    if (!chkSetRUserR1->isChecked()) txtOut->setFocus();
}

void frmReplay::chktBaseDTFmt_Click() { pairedBox(txtBaseDTFmt, chktBaseDTFmt->isChecked(), Qt::white, false); }

void frmReplay::chkSetNLSParam_Click()
{
    pairedBox(txtSetNLSParam, chkSetNLSParam->isChecked(), Qt::white, false);
    if (!chkSetNLSParam->isChecked()) return;
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn || !cn->isOpen()) return;
    auto rs = cn->execute(replay::nlsDateFormatSql());
    if (!rs || rs->eof()) return;
    app::gv().gv_NLSDateFmt = rs->value(0);
    txtSetNLSParam->setText(rs->value(0));
}

void frmReplay::chkReplaceSQL_Click() { pairedBox(txtReplaceSQL, chkReplaceSQL->isChecked(), rgb(0xFFFFC0), true); }
void frmReplay::chkAddCon_Click() { pairedBox(txtAddCon, chkAddCon->isChecked(), Qt::white, true); }
void frmReplay::chkSessParam_Click() { pairedBox(txtSessParam, chkSessParam->isChecked(), Qt::white, true); }

void frmReplay::chkNotLongDML_Click()
{
    const bool on = chkNotLongDML->isChecked();
    pairedBox(txtNotLongDML, on, Qt::white, true);
    cbNotLongDML->setEnabled(on);
    if (!on) chkReplay->setFocus();
}

void frmReplay::chkNoFetchR1_Click()
{
    const bool noFetch = chkNoFetchR1->isChecked();
    chkMaxFetchR1->setEnabled(!noFetch);
    txtMaxFetchR1->setEnabled(!noFetch);
    setBack(txtMaxFetchR1, noFetch ? QColor(Qt::white) : rgb(0xFFFFC0));
}

void frmReplay::chkIncudeDML_Click()
{
    const bool on = chkIncudeDML->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(chkNotLongDML), static_cast<QWidget*>(txtNotLongDML),
                       static_cast<QWidget*>(cbNotLongDML)})
        w->setVisible(on);
    chkReplay->setFocus();
}

void frmReplay::chkMaxSQLCnt_Click() { chkSQLCntEach->setVisible(chkMaxSQLCnt->isChecked()); }

void frmReplay::chkUseSP_Click()
{
    lblProfCat->setVisible(chkUseSP->isChecked());
    cbProfCat->setVisible(chkUseSP->isChecked());
    txtOut->setFocus();
}

void frmReplay::chkDistSidPhv_Click()
{
    if (chkDistSidPhv->isChecked()) {
        chkDistDbuser->setEnabled(true);
    } else {
        chkDistDbuser->setEnabled(false);
        setCheck(chkDistDbuser, false);
    }
    txtOut->setFocus();
}

void frmReplay::chkRunUserBySQL_Click()
{
    if (chkRunUserBySQL->isChecked()) {
        chkSetRUserR1->setEnabled(false);
        setCheck(chkSetRUserR1, false);
    } else {
        chkSetRUserR1->setEnabled(true);
    }
}

void frmReplay::cbExptErr_Click()
{
    const bool on = cbExptErr->currentIndex() != 1;
    for (QWidget* w : {static_cast<QWidget*>(chkExeSQLNot), static_cast<QWidget*>(cbExeSQLNot),
                       static_cast<QWidget*>(dpExeSQLNot)})
        w->setEnabled(on);
}

void frmReplay::cbPartBy_Click() { cbOrdByPart->setVisible(cbPartBy->currentIndex() > 1); }

void frmReplay::chkNoPart_Click()
{
    if (chkNoPart->isChecked()) {
        for (QWidget* w : {static_cast<QWidget*>(lblPartBy), static_cast<QWidget*>(cbPartBy),
                           static_cast<QWidget*>(cbOrdByPart)})
            w->setVisible(false);
        for (QRadioButton* o : optNoPart) o->setVisible(true);
        (optNoPart[0]->isChecked() ? optNoPart[0] : optNoPart[1])->setFocus();
        return;
    }
    for (QRadioButton* o : optNoPart) o->setVisible(false);
    lblPartBy->setVisible(true);
    cbPartBy->setVisible(true);
    cbOrdByPart->setVisible(cbPartBy->currentIndex() != 0);
    cbPartBy->setFocus();
}

void frmReplay::cbDelCmt_Click()
{
    cbDelCmt->setToolTip(cbDelCmt->currentText());
    txtSQL->setPlainText(cbDelCmt->currentText());
}

void frmReplay::cbProfCat_Click() { setOut(cbProfCat->toolTip()); }
void frmReplay::chkDelayTm_Click() { txtDelayTm->setFocus(); }
void frmReplay::chkMaxRunTimeR1_Click() { txtMaxRunTimeR1->setFocus(); }
void frmReplay::chkMaxRunTimeRatio_Click() { txtMaxRunTimeRatio->setFocus(); }
void frmReplay::chkBindVal2Null_Click() { txtSQL->setFocus(); }
void frmReplay::chkNotSFU_Click() { chkReplay->setFocus(); }
void frmReplay::chkSO_Click() { chkReplay->setFocus(); }
void frmReplay::chkDistDbuser_Click() { txtOut->setFocus(); }
void frmReplay::chkUseTunedSQL_Click() { txtOut->setFocus(); }
void frmReplay::chkExeSQLNot_Click() {}

void frmReplay::chkWarmUp_Click()
{
    if (!chkWarmUp->isChecked()) return;
    setCheck(chkSQLhd, false);
    setCheck(chkIncudeDML, false);
    txtMaxFetchR1->setText(QStringLiteral("1,000"));
    txtSQL->setFocus();
}

// ---- inputs and condition boxes

void frmReplay::numberBox_LostFocus(QLineEdit* box)
{
    if (box) box->setText(mdProc::f_FormatNum(box->text().trimmed()));
}

void frmReplay::txtRunCntR1_Click() { setOut(QStringLiteral("Execute Count for each SQL")); }

void frmReplay::txtRunCntR1_LostFocus()
{
    txtOut->clear();
    numberBox_LostFocus(txtRunCntR1);
}

void frmReplay::txtRunDesc_GotFocus() { setHeight(txtRunDesc, 570); }
void frmReplay::txtRunDesc_LostFocus() { setHeight(txtRunDesc, 330); }

void frmReplay::conditionBox_Click(QTextEdit* box)
{
    if (!box) return;
    txtSQL->setHtml(sqltext::coloredHtml(box->document()));
    app::gv().gv_ApplyTextBox = box;
}

void frmReplay::txtReplaceSQL_Click() { setOut(txtReplaceSQL->toPlainText()); }

void frmReplay::txtDoId_GotFocus()
{
    txtDoId->raise();
    setTop(txtDoId, 1110);
    setHeight(txtDoId, 1400);
}

void frmReplay::txtDoId_LostFocus()
{
    keyColor(txtDoId);
    setTop(txtDoId, 1530);
    setHeight(txtDoId, 465);
}

void frmReplay::txtReplaceSQL_GotFocus()
{
    txtReplaceSQL->raise();
    setHeight(txtReplaceSQL, 1400);
}

void frmReplay::txtReplaceSQL_LostFocus() { setHeight(txtReplaceSQL, 420); }

void frmReplay::textBox_MouseUp(QTextEdit* box, int button)
{
    if (button != 2 || !box) return;
    frmMenu1::popTxtOut(this, box, QCursor::pos());
}

void frmReplay::txtSetNLSParam_LostFocus() { app::gv().gv_NLSDateFmt = txtSetNLSParam->text().toUpper().trimmed(); }

void frmReplay::cmdGetColNm_Click()
{
    const Query q = query(replay::columnListSql(),
                          {db::Param{QStringLiteral("OWNER"), db::ParamType::Text, app::gv().gv_RepOwner, 128}});
    if (!q.rs) {
        mdProc::s_Msg(q.errorText());
        return;
    }
    if (q.rs->recordCount() <= 0) return;
    QList<QPair<QString, QString>> cols;
    for (q.rs->moveFirst(); !q.rs->eof(); q.rs->moveNext()) cols.append({q.rs->value(0), q.rs->value(1)});
    frmLOG::s_ShowText(replay::columnListText(cols), frmLOG::Style::KeyColor, this);
}
