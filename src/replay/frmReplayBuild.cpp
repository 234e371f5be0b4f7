/*
 * Creates the window's controls, connects them to their handlers and turns raw focus, key and
 * mouse events into handler calls. The builders fill the member pointers first; wire then connects
 * and watches the controls through those pointers, so it can only run after them. User input
 * reaches the handlers through Qt signals or eventFilter. Code changes a control through setCheck,
 * selectIndex or fill, which call the handler by object name because the connected signals stay
 * silent for such changes. A control's object name is therefore part of the wiring, not just a
 * label.
 */
#include "replay/frmReplay.h"
#include "replay/frmReplayLogic.h"
#include "replay/frmReplayForm.h"

#include "app/CheckBoxes.h"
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
#include <QFontMetrics>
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

using namespace replay::form;

// ---- building the window

void frmReplay::build()
{
    // Where the window is lower than its controls, its client scrolls.
    QWidget* central = client_ = scrolledClient(this, "frmReplayClient");

    // The numbers are design units, not pixels, in the order left, top, width and, where given,
    // height. This login line sits directly on the client, above the first panel, which starts at
    // 420.
    lblCnR1 = label(central, "lblCnR1", QStringLiteral("Repository DB :"), 120, 90, 1300);
    txtCnR1 = edit(central, "txtCnR1", NOT_CONNECTED, 1450, 60, 4200);
    // The box only shows the login state, starting with NOT_CONNECTED; a login is made through the
    // button beside it, not by typing here.
    txtCnR1->setReadOnly(true);
    setFore(txtCnR1, rgb(0x808080));
    cmdCnR1 = button(central, "cmdCnR1", QStringLiteral("..."), 5700, 45, 450, 345);
    cmdCnR1->setToolTip(QStringLiteral("Login to Repository DB"));
    lblProfNm = label(central, "lblProfNm", QString(), 6400, 90, 4000);
    cmdTest = button(central, "cmdTest", QStringLiteral("&TEST"), 10500, 45, 700);
    // Hidden, yet wire connects it like the other buttons, so making it visible is enough to make
    // it work.
    cmdTest->setVisible(false);

    // The builders take client_ as the parent of their frames, so it has to be set before the
    // first of them runs. The five framed panels are stacked with 30 units between them: project
    // 420 + 1250 = 1670, connections from 1700 to 3600, category from 3630 to 5730, run options
    // from 5760 to 8810, partition from 8840 to 9540. Making one higher means moving all that
    // follow.
    buildProject();
    buildConnections();
    buildCategory();
    buildRunOptions();
    buildPartition();
    buildRun();
    buildMenus();
    buildRunParts();
    // Starting size in the same design units; px gives the pixels that resize expects. The frames
    // end at 120 + 15000 = 15120, so 255 units stay free at the right, and the lowest box, txtSQL,
    // ends at 12150 + 1030 = 13180.
    resize(px(15375), px(14455));
}

void frmReplay::buildProject()
{
    QWidget* c = client_;
    frPrjInfo = frame(c, "frPrjInfo", QStringLiteral(" [ Project Info. ] "), 120, 420, 15000, 1250);
    QWidget* f = frPrjInfo;
    lblPrjNmR = label(f, "lblPrjNmR", QStringLiteral("[ Project 명 ]"), 270, 300, 1600);
    setFore(lblPrjNmR, rgb(0x0000FF));
    cbPrjNmR = combo(f, "cbPrjNmR", 120, 570, 1800);   // ends where its reload button begins
    cmdRePrjNmR = button(f, "cmdRePrjNmR", QStringLiteral("↻"), 1920, 555, 300, 345);
    cmdRePrjNmR->setToolTip(QStringLiteral("Reload Script"));
    setBack(cmdRePrjNmR, rgb(0xFFC0C0));
    lblAllPrjNm = label(f, "lblAllPrjNm", QStringLiteral("map to each ASIS Project"), 120, 930, 2000);
    setFore(lblAllPrjNm, rgb(0x808080));
    // Starts hidden; it shares its place with cmdGetSrc below, which begins at the same left and
    // top.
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
    dpSnapDTR = picker(f, "dpSnapDTR", 11610, 300, 1845);
    // From here to chkAWR the controls are a second set for the right half of the AS-IS row. They
    // lie over the first set: this box covers 9000 to 10215, while cbExecNmR runs to 9255 and
    // chkSnapDTR starts at 9390. Only one set can be visible at a time, and the window starts with
    // this one hidden.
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
    cbExecNmT = combo(f, "cbExecNmT", 7650, 750, 2070, true);   // ends where its add button begins
    cmdAddExeTOBE = button(f, "cmdAddExeTOBE", QStringLiteral("add"), 9720, 735, 500, 345);
    chkFlyRun = check(f, "chkFlyRun", QStringLiteral("ASIS from Real Server"), 10710, 780, 2685);
    chkFlyRun->setToolTip(QStringLiteral("ASIS from Real Production Server ( v$sql )"));
    setFore(chkFlyRun, rgb(0xC00000));
    // At 120, 930 and 8000 wide, the button lies across lblAllPrjNm and the lower part of the
    // TO-BE row, so it can be shown only in a layout where those controls are hidden.
    cmdGetSrc = button(f, "cmdGetSrc",
                       QStringLiteral("Get script to get \"project Info.\"  from Gather Tables ( QXM$SQL, QXM$SQL_RUN )"),
                       120, 930, 8000);
    cmdGetSrc->setVisible(false);
    // These three overlap their neighbours in the AS-IS row, so they are put on top of the frame's
    // other children. The stacking then no longer depends on the order of creation above. The
    // casts give the braced list one element type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(txtSQLTab), static_cast<QWidget*>(txtBindTab), static_cast<QWidget*>(chkAWR)})
        w->raise();
}

void frmReplay::buildConnections()
{
    // The four rows are built by one loop because they hold the same controls at the same left
    // positions; only the tag, the top and the two check boxes at the row's ends differ.
    frDBInfo = frame(client_, "frDBInfo", QStringLiteral(" [ DB Connection Info. ]        "), 120, 1700,
                     15000, 1900);
    QWidget* f = frDBInfo;
    // One connection row: the tag that ends the names of its controls, its top inside the frame
    // and the caption in UTF-8.
    struct Spec {
        const char* tag;
        int top;
        const char* caption;
    };
    // The rows are 390 units apart: 300, 690, 1080 and 1470. T3 is the source database, although
    // its tag continues the numbering of the targets.
    const Spec specs[] = {{"R", 300, "Repository DB :"}, {"T1", 690, "Tartet DB #1 :"},
                          {"T2", 1080, "Tartet DB #2 :"}, {"T3", 1470, "Source DB :"}};
    for (const Spec& s : specs) {
        const QString tag = QLatin1String(s.tag);
        // Joins prefix and tag into the object name, so "txtUID" and "T1" give "txtUIDT1". The
        // returned byte array is a temporary: its constData() is valid only until the end of the
        // statement that calls the helper, so the pointer must not be stored.
        auto name = [&](const char* prefix) { return (QLatin1String(prefix) + tag).toLatin1(); };
        const int t = s.top;
        auto* lbl = label(f, name("lblDB").constData(), QString::fromUtf8(s.caption), 390, t + 30, 1575);
        // Takes the label's own font and changes only the weight, so family and size stay those
        // the label already has.
        QFont bold = lbl->font();
        bold.setBold(true);
        lbl->setFont(bold);
        auto* lu = label(f, name("lblUid").constData(), QStringLiteral("User :"), 1900, t + 30, 500);
        auto* user = edit(f, name("txtUID").constData(), QString(), 2400, t, 1050);
        auto* lp = label(f, name("lblPWD").constData(), QStringLiteral("Pwd :"), 3500, t + 30, 500);
        auto* pwd = edit(f, name("txtPWD").constData(), QString(), 4035, t, 1050);
        auto* ls = label(f, name("lblService").constData(), QStringLiteral("Alias :"), 5150, t + 30, 580);
        auto* alias = edit(f, name("txtService").constData(), QString(), 5745, t, 1485);
        // IP, Port and SID are the other way to name a database, in place of the alias. The two
        // sets share room: the alias box spans 5745 to 7230, and this label already starts at
        // 7020.
        auto* li = label(f, name("lblIp").constData(), QStringLiteral("IP :"), 7020, t + 30, 350);
        auto* ip = edit(f, name("txtIp").constData(), QString(), 7380, t, 1245);
        auto* lpo = label(f, name("lblPort").constData(), QStringLiteral("Port :"), 8680, t + 30, 520);
        auto* port = edit(f, name("txtPort").constData(), QString(), 9210, t, 495);
        auto* lsi = label(f, name("lblSid").constData(), QStringLiteral("SID :"), 9760, t + 30, 430);
        auto* sid = edit(f, name("txtSid").constData(), QString(), 10200, t, 1035);
        auto* local = check(f, name("chkLocal").constData(), QStringLiteral("&Local"), 10500, t + 15, 780);   // up to the type list
        auto* type = combo(f, name("cbCnType").constData(), 11280, t, 1275);
        auto* test = button(f, name("cmdTest").constData(), QStringLiteral("test"), 12570, t, 495);
        test->setToolTip(QStringLiteral("Connection Test !"));
        // Every row starts in its alias layout, with the six controls for IP, port and SID hidden.
        for (QWidget* w : {static_cast<QWidget*>(li), static_cast<QWidget*>(ip), static_cast<QWidget*>(lpo),
                           static_cast<QWidget*>(port), static_cast<QWidget*>(lsi), static_cast<QWidget*>(sid)})
            w->setVisible(false);
        // The box starts at 10500, inside the SID box that spans 10200 to 11235, so it is kept on
        // top of it.
        local->raise();
        // The check box at the right end of the row. Row R has chkBindByCn here, with a fixed name
        // and another caption, so there is no chkSameDBR; the other three rows have chkSameDBT1 to
        // chkSameDBT3.
        QCheckBox* follow = nullptr;
        if (tag == QLatin1String("R")) {
            follow = check(f, "chkBindByCn", QStringLiteral("Same to Connect"), 13125, t + 15, 1755, true);
            setFore(follow, rgb(0x0000FF));
        } else {
            follow = check(f, name("chkSameDB").constData(), QStringLiteral("Same to Repo.DB"), 13125, t + 15, 1770);
            follow->setToolTip(QStringLiteral("Target DB Same to Repo. DB  ( for SQL 수행 통계 수집 방식 )"));
        }
        // Only T2 and T3 can be switched on and off by a box of their own. For R and T1 the
        // pointer stays null, and their branches below do not store it.
        QCheckBox* use = nullptr;
        if (tag == QLatin1String("T2") || tag == QLatin1String("T3"))
            use = check(f, name("chkUse").constData(), QString(), 150, t + 15, 225, tag == QLatin1String("T3"));

        // Hands the row's local pointers to the members the rest of the class works with. The last
        // branch takes every tag that is not R, T1 or T2, so a fifth entry in specs would
        // overwrite the T3 members unless it got its own branch.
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
    // Sits at 7260 to 7665 on row R, just after the alias box. It would cover the start of the IP
    // box at 7380, so it belongs to the alias layout of that row only.
    cmdTNSOpen = button(f, "cmdTNSOpen", QStringLiteral("…"), 7260, 300, 405);
    cmdTNSOpen->setToolTip(QStringLiteral("open tnsnames.ora file"));
    // The two lists for type and version are created but hidden. They have no signal in wire, so a
    // choice made in them runs no handler.
    cbDBTypeR = combo(f, "cbDBTypeR", 120, 1700, 1000);
    cbDBTypeR->setVisible(false);
    cbDBVerR = combo(f, "cbDBVerR", 1200, 1700, 1200);
    cbDBVerR->setVisible(false);

    // Start states: row R follows the login, row T2 is off, row T3 only with a live source.
    for (QWidget* w : {static_cast<QWidget*>(txtUIDR), static_cast<QWidget*>(txtPWDR),
                       static_cast<QWidget*>(txtServiceR), static_cast<QWidget*>(chkLocalR)})
        w->setEnabled(false);
    // The fields of row R are disabled just above, as they show the login instead of taking input;
    // they get a text colour of their own.
    for (QLineEdit* e : {txtUIDR, txtPWDR, txtServiceR}) setFore(e, rgb(0x404040));
    setBack(txtServiceR, rgb(0xEEFFFF));
    setBack(txtServiceT1, rgb(0xFFFFC0));
    setBack(txtServiceT3, rgb(0xEEFFFF));
    // Puts row T2 in its off state. The type list is enabled after this call, so it ends up
    // enabled whatever the call does to it; swapping the two lines could change that.
    useT2State(false);
    cbCnTypeT2->setEnabled(true);
    chkUseT3->setVisible(false);
    // Row T3 starts with its type list locked and its use box out of sight, unlike row T2, whose
    // type list can be used from the start.
    cbCnTypeT3->setEnabled(false);
}

void frmReplay::buildCategory()
{
    frSelCatR1 = frame(client_, "frSelCatR1", QStringLiteral("[ Target Category ] "), 120, 3630, 15000, 2100);
    QWidget* f = frSelCatR1;
    chkSelExeR1 = check(f, "chkSelExeR1", QStringLiteral("Executions >="), 120, 330, 1500, true);
    txtSelExeR1 = edit(f, "txtSelExeR1", QStringLiteral("0"), 1650, 300, 900);
    chkSelElapTmR1 = check(f, "chkSelElapTmR1", QStringLiteral("Elapse Time (ms) / Exec <="), 2700, 330, 2340, true);
    // The builders create the combos without items. Code that reads a choice, or selects one with
    // selectIndex, has to wait until they are filled: on an empty combo selectIndex does nothing.
    cbSelElapTmSign = combo(f, "cbSelElapTmSign", 5040, 300, 660);
    // The defaults here carry grouping commas. QString::toInt fails on "3,000", so the commas have
    // to be removed before such a text is used as a number.
    txtSelElapTmR1 = edit(f, "txtSelElapTmR1", QStringLiteral("3,000"), 5720, 300, 900);
    chkSelBGetsR1 = check(f, "chkSelBGetsR1", QStringLiteral("Buffer Gets / Exec <="), 6700, 330, 2000);
    cbSelBGetsSign = combo(f, "cbSelBGetsSign", 8700, 300, 660);
    txtSelBGetsR1 = edit(f, "txtSelBGetsR1", QStringLiteral("20,000"), 9380, 300, 900);
    chkIncudeDML = check(f, "chkIncudeDML", QStringLiteral("Include DML"), 10400, 330, 1400);
    chkIncudeDML->setToolTip(QStringLiteral("DML 제외 여부 :: default 제외 ('N' 값)"));
    setFore(chkIncudeDML, rgb(0xFF0000));
    chkSelElapTmSumR1 = check(f, "chkSelElapTmSumR1", QStringLiteral("Elapse Time (ms) >"), 120, 810, 2000);
    cbtSelElapTmSumSign = combo(f, "cbtSelElapTmSumSign", 2150, 780, 660);
    txtSelElapTmSumR1 = edit(f, "txtSelElapTmSumR1", QStringLiteral("30,000"), 2830, 780, 900);
    chkSelBGetsSumR1 = check(f, "chkSelBGetsSumR1", QStringLiteral("Buffer Gets >"), 3800, 810, 1500);
    cbSelBGetsSumSign = combo(f, "cbSelBGetsSumSign", 5300, 780, 660);
    txtSelBGetsSumR1 = edit(f, "txtSelBGetsSumR1", QStringLiteral("200,000"), 5980, 780, 1000);
    chkPxCheck = check(f, "chkPxCheck", QStringLiteral("Except parallel execution"), 7100, 810, 2800);
    chkPxCheck->setToolTip(QStringLiteral("RunTime Plan이 없는 경우, Explain Plan을 구한다."));
    chkNotLongDML = check(f, "chkNotLongDML", QStringLiteral("DML buffer gets <="), 10100, 810, 1900);
    cbNotLongDML = combo(f, "cbNotLongDML", 12000, 780, 600);
    txtNotLongDML = edit(f, "txtNotLongDML", QStringLiteral("200,000"), 12650, 780, 1000);
    txtNotLongDML->setToolTip(QStringLiteral("설정안하면 Default :: 20,000,000 blocks"));
    // Disabled state and background colour go together: a locked box gets the button colour. Code
    // that enables the box has to set the colour as well, or it keeps looking locked.
    txtNotLongDML->setEnabled(false);
    setBack(txtNotLongDML, buttonFace());
    // The box, sign list and limit form one condition and are hidden together, so they also have
    // to be shown together.
    for (QWidget* w : {static_cast<QWidget*>(chkNotLongDML), static_cast<QWidget*>(cbNotLongDML),
                       static_cast<QWidget*>(txtNotLongDML)})
        w->setVisible(false);
    chkNotSFU = check(f, "chkNotSFU", QStringLiteral("Except \"select for update\""), 120, 1200, 2500, true);
    setFore(chkNotSFU, rgb(0x0000FF));
    chkAddCon = check(f, "chkAddCon", QStringLiteral("Add Condition :"), 6870, 1200, 1350);
    // Makes the check box 600 units high, nearly as high as the text box beside it (765).
    // setMinimumHeight is Qt's own and takes pixels, hence px; setHeight takes design units.
    chkAddCon->setMinimumHeight(px(600));
    setHeight(chkAddCon, 600);
    txtAddCon = rich(f, "txtAddCon", 8280, 1170, 4155, 765);
    chkSessParam = check(f, "chkSessParam", QStringLiteral("Session parameter :"), 120, 1500, 1800);
    txtSessParam = rich(f, "txtSessParam", 1950, 1500, 4790, 465);
    cmdGetColNm = button(f, "cmdGetColNm", QStringLiteral("ColName"), 12480, 1170, 700, 765);
    chkExpInsValues = check(f, "chkExpInsValues", QStringLiteral("Except \"insert  ... values()\""), 120, 1900, 2500, true);
    chkExpInsValues->setVisible(false);
    chkExceptFullR1 = check(f, "chkExceptFullR1", QStringLiteral("Except Full Scan"), 2700, 1900, 2000);
    chkExceptFullR1->setVisible(false);
}

void frmReplay::buildRunOptions()
{
    frRunOptR1 = frame(client_, "frRunOptR1", QStringLiteral(" [ Run Options ] "), 120, 5760, 15000, 3050);
    QWidget* f = frRunOptR1;
    // Created first but placed at 2900, below the visible rows. It stays hidden, and its state can
    // still be read and set.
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
    cbExeSQLNot = combo(f, "cbExeSQLNot", 10250, 300, 540);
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
    // Label and list for the profile category start hidden and belong to chkUseSP at their left.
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
                          3560);
    chkDistSidPhv->setToolTip(QStringLiteral(
        "SQL_ID + PLAN_HASH_VALUE가 같은 경우 EXECUTION 회수가 가장 높은 1개만 수행한다."));
    // Its caption reads on from the box before it, which ends at 7200 + 3560 = 10760, so the two
    // have to stay side by side. It starts disabled.
    chkDistDbuser = check(f, "chkDistDbuser", QStringLiteral("+ dbuser"), 10800, 1320, 1150);
    chkDistDbuser->setEnabled(false);
    lblDoId = label(f, "lblDoId", QStringLiteral("* Syntax to extract Do_Id"), 12000, 1290, 2700);

    chkSetNLSParam = check(f, "chkSetNLSParam", QStringLiteral("Set Session Date Format : "), 120, 1680, 2600);
    chkSetNLSParam->setToolTip(QStringLiteral("Set NLS_DATE_FORMAT Paramete (@NLS_SESSION_PARAMETERS)"));
    txtSetNLSParam = edit(f, "txtSetNLSParam", QStringLiteral("DD-MON-RR"), 2750, 1650, 1500);
    txtSetNLSParam->setAlignment(Qt::AlignCenter);
    // Like the base date format below, the text box keeps its default while it is locked, so the
    // format is already there when the box gets enabled.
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
    // Hidden at first; it belongs to the limit at its left and decides whether that count holds
    // for each process.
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

    // Shared by the check box and its text box, so the help on the input format is the same on
    // both. The format is one OLD::NEW pair per line.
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
    // The caption "* Remove in SQLText :   ...   + " holds the two combos: the first in its blanks, the
    // second after its "+", whatever the blanks measure in the font.
    {
        // Everything in this block is in pixels, measured with the label's own font. Example: the
        // label is at 400, the text up to and including the colon measures 120, up to the plus
        // sign 300, and with it 308. Then cbDelCmt starts at 400 + 120 + 4 = 524 and is 400 + 300
        // - 2 - 524 = 174 wide, and cbBindVar starts at 400 + 308 + 3 = 711.
        const QString t = lblDelCmt->text();
        const QFontMetrics fm(lblDelCmt->font());
        // Both positions come from the caption itself: the last plus sign and the first colon. The
        // caption has to keep both characters, since lastIndexOf and indexOf return -1 for a
        // missing one and the combos would land at the wrong place.
        const int plus = t.lastIndexOf(QLatin1Char('+'));
        const int prefix = t.indexOf(QLatin1Char(':')) + 1;
        // Widens the label to its whole text, so that the plus sign between the combos is not cut
        // off.
        lblDelCmt->resize(fm.horizontalAdvance(t) + 2, lblDelCmt->height());
        cbDelCmt->move(lblDelCmt->x() + fm.horizontalAdvance(t.left(prefix)) + 4, cbDelCmt->y());
        // The width is counted from the combo's new left edge, so the move above has to come
        // first.
        cbDelCmt->resize(lblDelCmt->x() + fm.horizontalAdvance(t.left(plus)) - 2 - cbDelCmt->x(), cbDelCmt->height());
        cbBindVar->move(lblDelCmt->x() + fm.horizontalAdvance(t.left(plus + 1)) + 3, cbBindVar->y());
    }
    cbBindVar->setVisible(false);
    cbBindVar->setEnabled(false);
    chkConvNL = check(f, "chkConvNL", QStringLiteral("NewLine (Unix->Dos)"), 12200, 2580, 2500, true);
    chkConvNL->setToolTip(QStringLiteral(
        "SQL Conversion Unix to Dos for New Line Character. ( Line Feed => Carriage Return +  Line Feed )"));
    setFore(chkConvNL, rgb(0xC00000));
    // Both hidden and disabled, so showing it alone does not let the user change it.
    chkConvNL->setEnabled(false);
    chkConvNL->setVisible(false);
    chkDelSingleCmt = check(f, "chkDelSingleCmt", QStringLiteral("Remove single comment lines"), 2700, 2900, 2600);
    chkDelSingleCmt->setVisible(false);
    // Placed under lblDoId at the right, but created last. Qt's default tab order follows
    // creation, so Tab reaches it after the controls above.
    txtDoId = rich(f, "txtDoId", 12000, 1530, 2700, 465);
    txtDoId->setToolTip(QStringLiteral("Syntax for extracting do_id from v$sql."));
}

void frmReplay::buildPartition()
{
    frPartOpt = frame(client_, "frPartOpt", QStringLiteral(" [ Partition for Generator / Logging ] "), 120, 8840,
                      15000, 700);
    QWidget* f = frPartOpt;
    lblRunPartCnt = label(f, "lblRunPartCnt", QStringLiteral("* Load Generator Count : "), 120, 330, 2100);
    cbRunPartCnt = combo(f, "cbRunPartCnt", 2250, 300, 800);
    chkNoPart = check(f, "chkNoPart", QStringLiteral("No Partitiong (All Run)"), 3360, 330, 2300);
    lblPartBy = label(f, "lblPartBy", QStringLiteral("* Partition By :"), 5700, 330, 1300);
    cbPartBy = combo(f, "cbPartBy", 7000, 300, 2200);
    cbPartBy->setToolTip(QStringLiteral(" SQL 및 Bind 변수 추출 from ..."));
    cbOrdByPart = combo(f, "cbOrdByPart", 9250, 300, 800);
    // Copied from cbPartBy, so that combo's tooltip has to be set before this line.
    cbOrdByPart->setToolTip(cbPartBy->toolTip());
    // The index in the vector equals the index given to makeIndexed. The entries are appended, so
    // building the panel twice would leave the first pair in front and shift the new one to 2 and
    // 3.
    optNoPart << app::makeIndexed<QRadioButton>(f, "optNoPart", 0, QStringLiteral("No Order By"))
              << app::makeIndexed<QRadioButton>(f, "optNoPart", 1, QStringLiteral("Order By Random"));
    // The two buttons take the place of lblPartBy and cbPartBy, which start at 5700 and 7000 on
    // the same row, so only one of the two sets can be shown.
    at(optNoPart[0], 5700, 330, 1800, 285);
    at(optNoPart[1], 7550, 330, 2000, 285);
    // Radio buttons with the same parent exclude each other in Qt, so this also leaves button 0
    // off. Another radio button put directly on this frame would join the group.
    optNoPart[1]->setChecked(true);
    for (QRadioButton* o : optNoPart) o->setVisible(false);
    lblFileLog = label(f, "lblFileLog", QStringLiteral("* 파일 로깅 :"), 10740, 330, 1100);
    cbFileLog = combo(f, "cbFileLog", 11850, 300, 1500);
}

void frmReplay::buildRun()
{
    QWidget* c = client_;
    // A check box by type, held in a QCheckBox pointer, so its state stays on or off after the
    // click instead of returning like that of a push button.
    chkReplay = app::make<app::PushCheckBox>(c, "chkReplay", QStringLiteral("&Replay"));
    at(chkReplay, 120, 9600, 1500, 600);
    setFore(chkReplay, Qt::blue);
    chkSO = check(c, "chkSO", QStringLiteral("script only"), 1700, 9600, 1400);
    chkAutoRun = check(c, "chkAutoRun", QStringLiteral("Auto Run"), 1700, 9900, 1400);
    cmdSingleRun = button(c, "cmdSingleRun", QStringLiteral("Run!! Stand Alone"), 3200, 9600, 1000, 800);
    lblRunNo = label(c, "lblRunNo", QStringLiteral("RunNo."), 4300, 9600, 700);
    cbRunNo = combo(c, "cbRunNo", 4300, 9900, 700);
    // Between the partition frame above and its box below
    lblSDT = label(c, "lblSDT", QStringLiteral("[ Start Time ]"), 5100, 9555, 1500, 240);
    lblSDT->setAlignment(Qt::AlignCenter);
    // The label above fills the gap exactly: the partition frame ends at 8840 + 700 = 9540, the
    // label spans 9555 to 9795, and this box starts at 9795.
    txtSDT = edit(c, "txtSDT", QString(), 5100, 9795, 1500);
    cmdGetPSQL = button(c, "cmdGetPSQL", QStringLiteral("View SQL for Kestrun"), 6700, 9700, 2300, 400);
    cmdGetPFile = button(c, "cmdGetPFile", QStringLiteral("Create Config File for Kestrun"), 9100, 9700, 2600, 400);
    cmdOpenLogFd = button(c, "cmdOpenLogFd", QStringLiteral("Open Log Folder"), 11800, 9700, 1800, 400);
    cmdOpenLogFd->setVisible(false);
    // The frame and the two output boxes follow each other 50 units apart: the frame ends at
    // 11350, txtOut runs from 11400 to 12100 and txtSQL starts at 12150.
    frKestrun = frame(c, "frKestrun", QString(), 120, 10450, 15000, 900);
    txtOut = rich(c, "txtOut", 120, 11400, 15000, 700);
    txtSQL = rich(c, "txtSQL", 120, 12150, 15000, 1030);

    sbReplay = app::make<QStatusBar>(this, "sbReplay");
    // The main window takes ownership of the bar and deletes it with itself.
    setStatusBar(sbReplay);
    sbReplayPanel1 = new QLabel(sbReplay);
    sbReplayPanel1->setObjectName(QStringLiteral("sbReplayPanel1"));
    // Stretch 1 lets this panel take the width that panels without stretch leave free.
    sbReplay->addWidget(sbReplayPanel1, 1);
}

void frmReplay::buildMenus()
{
    // Adds an item and gives it an object name like that of its member. The menu owns the action;
    // the members only point to it.
    auto item = [this](QMenu* m, const char* name, const QString& caption, bool checkable = false) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(checkable);
        return a;
    };
    mnuAction = menuBar()->addMenu(QStringLiteral("&Action"));
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    mnuUseSimple = item(mnuAction, "mnuUseSimple", QStringLiteral("* Use Advanced Mode (&S)"), true);

    // An action directly on the menu bar, not a menu: a click on it runs the handler without
    // opening a list.
    mnuGoMain = menuBar()->addAction(QStringLiteral("[ Go&to Main ]"));
    mnuGoMain->setObjectName(QStringLiteral("mnuGoMain"));

    mnuOpt = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOpt->setObjectName(QStringLiteral("mnuOpt"));
    mnuPwdChr = item(mnuOpt, "mnuPwdChr", QStringLiteral("Show password as asterisk(*)"), true);
    mnuOpt->addSeparator();
    mnuClientCursor = item(mnuOpt, "mnuClientCursor", QStringLiteral("CursorLocation = Client"), true);
    // The mark has to agree with m_FetchMode, which starts as CLIENT. setChecked does not emit
    // triggered, so no handler would run here even if it were already connected.
    mnuClientCursor->setChecked(true);
    mnuInitFetch = item(mnuOpt, "mnuInitFetch", QStringLiteral("Initial Fetch Array Size @Replay"));
    mnuNextFetch = item(mnuOpt, "mnuNextFetch", QStringLiteral("Next Fetch Array Size @Replay"));

    mnuProf = menuBar()->addMenu(QStringLiteral("&Profiles"));
    mnuProf->setObjectName(QStringLiteral("mnuProf"));
    // The double && shows as one ampersand; the single & marks the key. The keys in this menu (S,
    // D, G, T, E, F) differ from each other, and a new item needs a free one.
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
    // A null handler marks a box whose click needs no reaction, such as chkSnapDTR, and is
    // skipped. clicked comes after the box has changed, so a handler reads the new state from the
    // box and needs no argument.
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
    // activated comes only from a choice by the user, also when the current item is picked again.
    // setCurrentIndex does not emit it, which is why selectIndex runs the handler itself.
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
        // The lambda gets its own QString, because a name from a structured binding cannot be
        // captured before C++20, and the lambda outlives this loop.
        const QString t = QLatin1String(tag);
        // textEdited reports typing only, not setText. Code that fills a connection row therefore
        // has to call s_SetCnBkColor itself if the colour is to follow.
        connect(box, &QLineEdit::textEdited, this, [this, t] { s_SetCnBkColor(t); });
    }

    // A checkable item turns its mark before triggered; the handlers turn it themselves.
    connect(mnuUseSimple, &QAction::triggered, this, [this] {
        // Example: the item is off and the user clicks it. Qt turns it on, this line turns it off
        // again, and the handler turns it on. Without this line the handler would undo the click.
        mnuUseSimple->setChecked(!mnuUseSimple->isChecked());
        mnuUseSimple_Click();
    });
    connect(mnuPwdChr, &QAction::triggered, this, [this] {
        mnuPwdChr->setChecked(!mnuPwdChr->isChecked());
        mnuPwdChr_Click();
    });
    // Unlike the two items above, this one goes straight to its handler, which therefore runs with
    // the mark already turned by Qt.
    connect(mnuClientCursor, &QAction::triggered, this, &frmReplay::mnuClientCursor_Click);
    connect(mnuGoMain, &QAction::triggered, this, &frmReplay::mnuGoMain_Click);
    // aboutToShow comes before the menu is drawn, so what the handler changes in the items is
    // visible at that same opening.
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
    // lineEdit() is null for a combo that is not editable. Combo and line edit are both watched,
    // and eventFilter treats them as one, so Enter is caught whichever of them receives the key.
    if (cbExecNmT->lineEdit()) watched << cbExecNmT->lineEdit();
    // A text box gets focus and key events itself but mouse events on its viewport, so both have
    // to be watched.
    for (QTextEdit* t : {txtAddCon, txtSessParam, txtDoId, txtReplaceSQL, txtOut, txtSQL}) watched << t << t->viewport();
    // A control needs both an entry in this list and a branch in eventFilter; with only one of
    // them nothing happens.
    for (QWidget* w : watched) w->installEventFilter(this);
}

bool frmReplay::eventFilter(QObject* o, QEvent* e)
{
    // First finds the control the event belongs to, then picks a handler by event type. The
    // handlers run before the control itself sees the event. Only the branches that return true
    // keep it from the control; everything else goes on to the base class.
    QWidget* w = qobject_cast<QWidget*>(o);
    // A rich text box takes its mouse events on its viewport.
    if (w && w->parentWidget()) {
        auto* te = qobject_cast<QTextEdit*>(w->parentWidget());
        // A text box has other children too, such as its scroll bars, so the parent alone is not
        // enough: only the viewport stands for the box.
        if (te && te->viewport() == w) w = te;
    }
    if (!w) return QMainWindow::eventFilter(o, e);
    if (cbExecNmT->lineEdit() && w == cbExecNmT->lineEdit()) w = cbExecNmT;
    const QEvent::Type type = e->type();

    // Qt also sends FocusOut when the window loses activation or a popup menu opens. These
    // handlers can therefore run while the user is still working in the box, and more than once
    // for one input.
    if (type == QEvent::FocusOut) {
        // The same nine number boxes as at the head of the list in wire; a new one has to be added
        // in both places. txtRunCntR1 is not among them because it has a handler of its own.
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
        // The three boxes with a handler for entering are the same three that react to Escape
        // below.
        if (w == txtRunDesc) txtRunDesc_GotFocus();
        else if (w == txtDoId) txtDoId_GotFocus();
        else if (w == txtReplaceSQL) txtReplaceSQL_GotFocus();
    } else if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Escape ends the input as leaving the box does, and the key goes no further. The focus is
        // not moved here, so the same handler can run again when the focus really leaves; it has
        // to bear a second call.
        if (key == Qt::Key_Escape) {
            if (w == txtRunDesc) { txtRunDesc_LostFocus(); return true; }
            if (w == txtDoId) { txtDoId_LostFocus(); return true; }
            if (w == txtReplaceSQL) { txtReplaceSQL_LostFocus(); return true; }
        }
        // Return and the keypad's Enter both arrive as 13, the carriage return code. The key is
        // swallowed, because an editable combo handles Enter itself and may add the typed text to
        // its list.
        if (w == cbExecNmT && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            cbExecNmT_KeyDown(13);
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(e);
        // Turns Qt's button into the number the handlers expect: left is 1, right is 2, and the
        // middle or any other button is 4.
        const int button = me->button() == Qt::LeftButton ? 1 : me->button() == Qt::RightButton ? 2 : 4;
        // The order of this chain matters. A left click in a condition box runs conditionBox_Click
        // and so never reaches textBox_MouseUp, which gets only its other buttons; txtOut and
        // txtSQL send every button there. txtReplaceSQL reacts to the left button alone. For
        // cmdCnR1 the event goes on to the button, so a left click runs cmdCnR1_MouseUp first and
        // cmdCnR1_Click after it.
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
    // No change, no handler: a caller that needs the handler's effect although the box already has
    // that state has to call the handler directly. A null box is ignored.
    if (!c || c->isChecked() == on) return;
    c->setChecked(on);
    // setChecked does not emit clicked, so the handler is started by name. For chkNoPart the two
    // parts passed are "chkNoPart" and "Click", as in chkNoPart_Click. The new state is set first,
    // since handlers read it from the box.
    app::runHandler(this, c->objectName(), "Click");
}

void frmReplay::selectIndex(QComboBox* cb, int index)
{
    // An index outside the list is ignored, -1 included, so this cannot be used to clear a
    // selection.
    if (!cb || index < 0 || index >= cb->count()) return;
    cb->setCurrentIndex(index);
    // Runs the handler even when the index was already the current one, unlike setCheck, so a
    // caller can use it to refresh what depends on the choice.
    app::runHandler(this, cb->objectName(), "Click");
}

void frmReplay::fill(QComboBox* cb, const QStringList& items, int selected)
{
    cb->clear();
    cb->addItems(items);
    // Runs the handler once, after the whole list is in place. With an empty list or an index
    // outside it no handler runs, although Qt by itself makes the first item of a newly filled
    // combo current.
    selectIndex(cb, selected);
}

// Replaces the whole output, it does not append. The text is copied first because replace changes
// the string it is called on.
void frmReplay::setOut(const QString& text) { txtOut->setPlainText(QString(text).replace(CRLF, QStringLiteral("\n"))); }

// eventFilter calls this when txtAddCon or txtSessParam loses the focus, so the colours are
// renewed after the input and not at each key.
void frmReplay::keyColor(QTextEdit* box) { mdSQL::s_SQLKeyColor(box, 0, 0, false); }
