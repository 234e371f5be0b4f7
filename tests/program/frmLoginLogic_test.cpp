/*
 * Feeds plain values to the login functions and compares the strings, enums, flags and positions
 * they return. Several tests loop over a local table of cases, so a new case is usually one more
 * row; the text streamed into an expectation or trace names the row that failed. Two tests also
 * touch shared state and hold a ScopedGlobals while they run: one replaces the openLogin hook to
 * record calls, the other writes role values and connection entries, then reads them back through
 * the login functions and as raw file bytes.
 */
#include "app/Hooks.h"
#include "program/frmLoginLogic.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using login::LoginInput;

// The last three parameters default to empty, so a short call describes a login by alias and a
// full one can describe a login by host, port and service.
static LoginInput input(const char* type, const char* prov, const char* user, const char* pwd, const char* alias,
                        const char* ip = "", const char* port = "", const char* svc = "")
{
    // The values fill LoginInput by position. All eight are QString, so swapping two here or
    // reordering the struct's fields would still compile and quietly test the wrong input.
    return {QString::fromUtf8(type), QString::fromUtf8(prov), QString::fromUtf8(user), QString::fromUtf8(pwd),
            QString::fromUtf8(alias), QString::fromUtf8(ip), QString::fromUtf8(port), QString::fromUtf8(svc)};
}

TEST(frmLoginLogic, ConnectionTextPerProvider)
{
    // User and alias are trimmed. With an empty alias the data source is built as
    // host:port/service, and "(local)" gives an empty one. A password with special characters is
    // wrapped in the provider's own style: OLE DB uses double quotes and doubles an inner quote,
    // so ti;ger"x becomes "ti;ger""x", while ODBC uses braces and doubles a closing brace, so
    // a;b}c becomes {a;b}}c}.
    const struct { LoginInput in; const char* text; } cases[] = {
        {input("ORACLE", "OraOLEDB.Oracle", " scott ", "tiger", " ORCL "),
         "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=tiger;"},
        {input("ORACLE", "MSDAORA", "scott", "tiger", "ORCL"),
         "Provider=MSDAORA;Data Source=ORCL;User ID=scott;Password=tiger;"},
        {input("ORACLE", "OraOLEDB.Oracle", "scott", "tiger", "", "10.0.0.5", "1521", "orclpdb"),
         "Provider=OraOLEDB.Oracle;Data Source=10.0.0.5:1521/orclpdb;User ID=scott;Password=tiger;"},
        {input("ORACLE", "OraOLEDB.Oracle", "scott", "tiger", "(local)"),
         "Provider=OraOLEDB.Oracle;Data Source=;User ID=scott;Password=tiger;"},
        {input("TIBERO", "tbprov.Tbprov.6", "sys", "tb_pw", "", "10.0.0.9", "8629", "tibero"),
         "Provider=tbprov.Tbprov.6;Data Source=10.0.0.9:8629/tibero;User ID=sys;Password=tb_pw;"},
        {input("ORACLE", "OraOLEDB.Oracle", "scott", "ti;ger\"x", "ORCL"),
         "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=\"ti;ger\"\"x\";"},
        {input("ORACLE", "ODBC", "scott", "tiger", "QXM_DSN"), "DSN=QXM_DSN;UID=scott;PWD=tiger;"},
        {input("ORACLE", "ODBC", "scott", "a;b}c", "QXM_DSN"), "DSN=QXM_DSN;UID=scott;PWD={a;b}}c};"},
        {input("ORACLE", "ODBC", "scott", "", "QXM_DSN"), "DSN=QXM_DSN;UID=scott;PWD=;"}};
    for (const auto& c : cases) {
        const QString text = login::connectionText(c.in);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        // An empty password has to be left out, because every string contains the empty string and
        // the check would fail on the last row.
        EXPECT_FALSE(c.in.password.size() > 0 && login::maskPassword(text).contains(c.in.password)) << c.text;
    }
    // The mask must cover the whole quoted value. Stopping at the first semicolon would leave ger"
    // readable after the asterisks.
    EXPECT_EQ(login::maskPassword(QStringLiteral("Provider=X;Data Source=ORCL;User ID=scott;Password=\"ti;ger\";")),
              QStringLiteral("Provider=X;Data Source=ORCL;User ID=scott;Password=****;"));
    // The doubled brace is part of the value, so the mask has to run on to the single brace that
    // closes it.
    EXPECT_EQ(login::maskPassword(QStringLiteral("DSN=Q;UID=u;PWD={a;b}}c};")), QStringLiteral("DSN=Q;UID=u;PWD=****;"));
}

TEST(frmLoginLogic, InputChecksStopAtTheFirstGap)
{
    // Checks run in the order user, alias or host, port, service, and the first gap decides both
    // the message and the control named with it. A user of only blanks counts as missing, but an
    // empty password passes, shown by an empty message. A host replaces the alias for OLE DB only:
    // the ODBC row has host, port and service and is still asked for the alias.
    const struct { LoginInput in; const char *message, *control; } cases[] = {
        {input("ORACLE", "OraOLEDB.Oracle", " ", "p", "ORCL"), "User Name을 지정해야 합니다.", "txtUID"},
        {input("ORACLE", "OraOLEDB.Oracle", "u", "", "ORCL"), "", ""},
        {input("ORACLE", "OraOLEDB.Oracle", "u", "p", ""), "Service Name을 지정해야 합니다.", "cbAlias"},
        {input("ORACLE", "OraOLEDB.Oracle", "u", "p", "", "10.0.0.1"), "Port 번호를 지정해야 합니다.", "txtPort"},
        {input("ORACLE", "OraOLEDB.Oracle", "u", "p", "", "10.0.0.1", "1521"), "SID명을 지정해야 합니다.", "txtService"},
        {input("ORACLE", "ODBC", "u", "p", "", "10.0.0.1", "1521", "s"), "Service Name을 지정해야 합니다.", "cbAlias"}};
    for (const auto& c : cases) {
        const auto r = login::checkInput(c.in);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.message;
        EXPECT_EQ(r.control, QString::fromUtf8(c.control)) << c.message;
    }
}

TEST(frmLoginLogic, SessionFactsFromVersionText)
{
    // A minor number of 0 is dropped, so 19.0.0.0.0 gives "19" for both facts while 12.1.0.2.0
    // gives "12" and "12.1". Text without a leading number gives empty strings.
    const struct { const char *ver, *major, *majorMinor; } cases[] = {
        {"11.2.0.4.0", "11", "11.2"}, {"19.0.0.0.0", "19", "19"}, {"12.1.0.2.0", "12", "12.1"},
        {"10.2.0.5.0", "10", "10.2"}, {"21.3.0.0.0", "21", "21.3"}, {"", "", ""}, {"Tibero", "", ""}};
    for (const auto& c : cases) {
        const auto f = login::versionFacts(QString::fromUtf8(c.ver));
        EXPECT_EQ(f.major, QString::fromUtf8(c.major)) << c.ver;
        EXPECT_EQ(f.majorMinor, QString::fromUtf8(c.majorMinor)) << c.ver;
    }
}

TEST(frmLoginLogic, RolesCaptionsAndDisconnectMatching)
{
    const struct { const char* role; login::RoleKind kind; const char *frame, *caption; } roles[] = {
        {"R0", login::RoleKind::Repository, " [ Repository DB ] ", " Login to [ Repository DB ]"},
        {"R", login::RoleKind::Repository, " [ Repository DB ] ", " Login to [ Repository DB ]"},
        {"R4", login::RoleKind::Repository, " [ Repository DB ] ", " Login to [ Repository DB ]"},
        {"AS", login::RoleKind::AsIs, " [ AS-IS DB ] ", " Login to [ AS-IS DB ]"},
        {"TO", login::RoleKind::ToBe, " [ TO-BE DB ] ", " Login to [ TO-BE DB ]"}};
    for (const auto& r : roles) {
        EXPECT_EQ(login::roleKind(r.role), r.kind) << r.role;
        EXPECT_EQ(login::frameCaption(r.role), QString::fromUtf8(r.frame)) << r.role;
        EXPECT_EQ(login::dialogCaption(r.role), QString::fromUtf8(r.caption)) << r.role;
    }
    // Unlike the R roles, TO takes no suffix here, and matching is case-sensitive.
    EXPECT_EQ(login::roleKind("TO1"), login::RoleKind::None);
    EXPECT_EQ(login::roleKind("as"), login::RoleKind::None);

    // Disconnect ids follow slightly different rules from roleKind: TO2 does reach the ToBe
    // connection, while AS must match exactly. R followed by another character means the
    // repository, and lower case or empty ids match nothing.
    const struct { const char* id; login::RoleKind target; } ids[] = {
        {"R0", login::RoleKind::Repository}, {"R3", login::RoleKind::Repository}, {"Rx", login::RoleKind::Repository},
        {"AS", login::RoleKind::AsIs}, {"AS1", login::RoleKind::None}, {"as", login::RoleKind::None},
        {"TO", login::RoleKind::ToBe}, {"TO2", login::RoleKind::ToBe}, {"to", login::RoleKind::None},
        {"r0", login::RoleKind::None}, {"", login::RoleKind::None}};
    for (const auto& i : ids) EXPECT_EQ(login::disconnectTarget(i.id), i.target) << i.id;
}

TEST(frmLoginLogic, LostConnectionSendsBackToTheRolesLogin)
{
    test::ScopedGlobals sg;
    QStringList asked;
    // This is a copy of the hooks, put back at the end. The replacement lambda refers to the local
    // list, so it must not stay installed after the test returns.
    auto saved = app::hooks();
    app::hooks().openLogin = [&](const QString& role, QWidget*) { asked << role; };

    // Each of the four accepted calls carries a different sign of a lost connection: the native
    // error code, the flag alone, an ORA code found only in the message text, and the SQLSTATE
    // 08S01.
    EXPECT_TRUE(login::s_CheckLost("R2", nullptr, false, 3114, QStringLiteral("ORA-03114: not connected to ORACLE")));
    EXPECT_TRUE(login::s_CheckLost("AS", nullptr, true));
    EXPECT_TRUE(login::s_CheckLost("TO", nullptr, false, 0, QStringLiteral("[Oracle][ODBC] ORA-03113: end-of-file")));
    EXPECT_TRUE(login::s_CheckLost("R3", nullptr, false, 0, {}, QStringLiteral("08S01")));
    // An ordinary SQL error must return false and must not open the login.
    EXPECT_FALSE(login::s_CheckLost("R0", nullptr, false, 942, QStringLiteral("ORA-00942: table or view does not exist")));
    // Comparing the whole list also proves that each lost role was asked for once, in call order,
    // and that R0 was not.
    EXPECT_EQ(asked, QStringList({"R2", "AS", "TO", "R3"}));
    app::hooks() = saved;
}

TEST(frmLoginLogic, StoredValuesNeverHoldThePassword)
{
    test::ScopedGlobals sg;
    const LoginInput in = input("TIBERO", "tbprov.Tbprov.7", "qxm", "S3cretPw", "TBX", "10.1.1.1", "8629", "tb");
    login::saveRoleValues("R2", login::fromInput(in));
    login::addConnList(login::fromInput(in));
    login::addConnList(login::fromInput(input("ORACLE", "OraOLEDB.Oracle", "scott", "tiger", "ORCL")));

    const auto back = login::loadRoleValues("R2");
    EXPECT_EQ(back.dbType, QStringLiteral("TIBERO"));
    EXPECT_EQ(back.provider, QStringLiteral("tbprov.Tbprov.7"));
    EXPECT_EQ(back.user, QStringLiteral("qxm"));
    EXPECT_EQ(back.alias, QStringLiteral("TBX"));
    EXPECT_EQ(back.ip, QStringLiteral("10.1.1.1"));
    EXPECT_EQ(back.port, QStringLiteral("8629"));
    EXPECT_EQ(back.service, QStringLiteral("tb"));
    // Values are kept per role, so saving R2 leaves R3 empty.
    EXPECT_EQ(login::loadRoleValues("R3").user, QString());

    auto list = login::readConnList();
    ASSERT_EQ(list.size(), 2);
    QStringList names;
    for (const auto& e : list) names << e.first;
    // Sorting keeps the check independent of the order in which entries are read back. The keys
    // have the form user@alias.
    names.sort();
    EXPECT_EQ(names, QStringList({"qxm@TBX", "scott@ORCL"}));
    login::deleteConnList("scott@ORCL");
    // This must be an ASSERT, since first() on an empty list is invalid. The service checked next
    // shows that the entry left is the one that was not deleted.
    ASSERT_EQ(login::readConnList().size(), 1);
    EXPECT_EQ(login::readConnList().first().second.service, QStringLiteral("tb"));

    QFile ini(sg.path("settings.ini"));
    // A failed open has to stop the test here: reading would then give no bytes, and both searches
    // below would pass without checking anything.
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray all = ini.readAll();
    EXPECT_FALSE(all.contains("S3cretPw"));
    EXPECT_FALSE(all.contains("tiger"));
}

TEST(frmLoginLogic, SessionTagFitsTheColumns)
{
    const auto [module, action] = login::moduleTag(QStringLiteral("192.168.10.200"), QStringLiteral("00:1A:2B:3C:4D:5E"));
    EXPECT_EQ(module, QStringLiteral("Zelvarinth (192.168.10.200)"));
    EXPECT_EQ(action, QStringLiteral("00:1A:2B:3C:4D:5E"));
    // Without an address the brackets go too, leaving the bare name.
    EXPECT_EQ(login::moduleTag({}, {}).first, QStringLiteral("Zelvarinth"));
}

TEST(frmLoginLogic, DialogGoesBesideTheCallerWithoutCoveringIt)
{
    const QSize dlg(633, 329);
    // Sides are tried in the order right, left, below, above. In the first row the caller ends at
    // 830 + 900 = 1730, and 1730 + 633 = 2363 fits in 2560. The second screen starts at x = 1920,
    // so a left position of 2430 - 633 = 1797 is rejected although it is positive. In the last row
    // no side fits, so the dialog is pushed up to 768 - 329 = 439 and covers 25 rows of the
    // caller, which ends at 464.
    const struct { QRect screen, caller; QPoint at; const char* where; } cases[] = {
        {{0, 0, 2560, 1440}, {830, 640, 900, 160}, {1730, 640}, "right"},
        {{0, 0, 1920, 1080}, {1200, 300, 700, 160}, {567, 300}, "left"},
        {{0, 0, 1920, 1080}, {510, 460, 900, 160}, {510, 620}, "below: no room at either side"},
        {{0, 0, 1920, 1080}, {510, 800, 900, 160}, {510, 471}, "above"},
        {{1920, 0, 1920, 1080}, {2430, 460, 900, 160}, {2430, 620}, "second screen"},
        {{0, 0, 1366, 768}, {233, 304, 900, 160}, {233, 439}, "covers least, kept on the screen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QPoint at = login::besidePosition(c.caller, dlg, c.screen);
        EXPECT_EQ(at, c.at);
        // Holds for every row, including the one where overlap is unavoidable: staying on the
        // screen comes before leaving the caller uncovered.
        EXPECT_TRUE(c.screen.contains(QRect(at, dlg)));
    }
}
