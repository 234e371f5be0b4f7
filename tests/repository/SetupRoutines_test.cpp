// The stored routines ship as setup files: they assemble into every repository kind, their headers
// take the calls the program writes, they write only what the DDL creates, and they are well formed.
#include "repository/RepRoutines.h"
#include "repository/RepSchema.h"
#include "repository/RepServices.h"
#include "repository/SetupScripts.h"

#include "QtPrint.h"
#include "SetupDdl.h"
#include "TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace repo;

namespace {
QString setupDir() { return QDir(test::sourceDir()).filePath(QStringLiteral("Config/1.Setup")); }

QString setupText(const QString& name)
{
    bool found = false;
    const QString t = readTextFile(QDir(setupDir()).filePath(name), &found);
    EXPECT_TRUE(found) << name.toStdString();
    return t;
}

// One digit from 2 to 8 and then a dot: "3.SQL ..." matches, while "0.", "1.1." and "99." do not,
// the last because its second character is no dot.
bool isRoutineFile(const QString& name) { return QRegularExpression(QStringLiteral("^[2-8]\\.")).match(name).hasMatch(); }

// Files that both kinds share are taken once, in Oracle order, with the files only Tibero uses
// after them.
QStringList routineFiles()
{
    QStringList l;
    for (RepKind k : {RepKind::OracleAll, RepKind::TiberoAll})
        for (const QString& f : kindFileNames(k))
            if (isRoutineFile(f) && !l.contains(f)) l << f;
    return l;
}

// Units of a file: the text between lines holding only "/".
QStringList units(const QString& text)
{
    QStringList out;
    QString cur;
    // The split is on CR LF only. In a text of several lines with bare LF no line would equal "/",
    // and the whole text would come back as one unit.
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line == QLatin1String("/")) {
            out << cur;
            cur.clear();
        } else {
            cur += line + QStringLiteral("\r\n");
        }
    }
    // The CR LF after a final "/" yields one empty last line, so cur then holds a lone CR LF;
    // trimming keeps that from counting as a unit.
    if (!cur.trimmed().isEmpty()) out << cur;   // text after the last "/": not a finished unit
    return out;
}

// Code of a unit with literals, quoted names and comments blanked; the fault found, if any.
struct Lexed {
    QString code;
    QString fault;
};

// Scans once from left to right. Each branch handles one construct whole and moves i past its end,
// so a quote inside a comment or a "--" inside a literal is never taken for a start. The first
// construct left open ends the scan, with the code collected so far and the fault.
Lexed lex(const QString& s)
{
    Lexed r;
    int i = 0;
    const int n = s.size();
    // Closing delimiter of a q-quote: the four bracket kinds close with their partner, any other
    // character closes itself, as in q'!text!'.
    auto closer = [](QChar c) -> QChar {
        if (c == QLatin1Char('[')) return QLatin1Char(']');
        if (c == QLatin1Char('(')) return QLatin1Char(')');
        if (c == QLatin1Char('{')) return QLatin1Char('}');
        if (c == QLatin1Char('<')) return QLatin1Char('>');
        return c;
    };
    while (i < n) {
        const QChar c = s[i];
        // The loop stops at the line feed and leaves it to be copied as code, so the words of the
        // next line stay apart from this one.
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
            r.code += QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int end = s.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) return {r.code, QStringLiteral("unterminated comment")};
            i = end + 2;
            r.code += QLatin1Char(' ');
        } else if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && i + 2 < n && s[i + 1] == QLatin1Char('\'')
                   && (i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == QLatin1Char('_')))) {
            // The delimiter is the character after the quote, and only it followed by a quote ends
            // the literal: q'[it's]' runs to the end although a quote stands inside. A q that ends
            // a longer name is no prefix, which the test on the previous character ensures.
            const QChar close = closer(s[i + 2]);
            const int end = s.indexOf(QString(close) + QLatin1Char('\''), i + 3);
            if (end < 0) return {r.code, QStringLiteral("unterminated q-quote")};
            i = end + 2;
            r.code += QStringLiteral(" '' ");
        } else if (c == QLatin1Char('\'')) {
            ++i;
            for (;;) {
                if (i >= n) return {r.code, QStringLiteral("unterminated literal")};
                if (s[i] == QLatin1Char('\'')) {
                    // A doubled quote is data and not the end: in 'it''s' the scan steps over both
                    // and goes on to the last quote.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            r.code += QStringLiteral(" '' ");
        } else if (c == QLatin1Char('"')) {
            const int end = s.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0) return {r.code, QStringLiteral("unterminated quoted name")};
            i = end + 1;
            r.code += QStringLiteral(" X ");
        } else {
            r.code += c;
            ++i;
        }
    }
    return r;
}

// Empty when the unit is well formed, else what is wrong.
QString unitFault(const QString& unit)
{
    // The checks run from the lexical pass over parentheses to keyword pairs, and the first fault
    // is returned. The later ones need the blanked code, since a parenthesis or keyword in a
    // literal would upset their counts.
    const Lexed l = lex(unit);
    if (!l.fault.isEmpty()) return l.fault;
    int depth = 0;
    // Going below zero is caught at once, so ")(" is a fault although its total is zero.
    for (QChar c : l.code) {
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')') && --depth < 0) return QStringLiteral("')' without '('");
    }
    if (depth != 0) return QStringLiteral("'(' without ')'");
    QStringList w;
    // words and the signs between them, so that "END; IF" is not read as "END IF", nor "END || CASE" as "END CASE"
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_$#]*|[^\\sA-Za-z0-9_$#]"));
    for (auto m = word.globalMatch(l.code); m.hasNext();) w << m.next().captured(0).toUpper();
    // A plain END closes a BEGIN or a CASE, while END IF and END LOOP have counters of their own.
    // "BEGIN IF A THEN NULL; END IF; END;" gives opens 1, ends 1, ifs 1, endIfs 1. Only totals are
    // compared, not the nesting.
    int opens = 0, ends = 0, ifs = 0, endIfs = 0, loops = 0, endLoops = 0;
    for (int i = 0; i < w.size(); ++i) {
        const bool afterEnd = i > 0 && w[i - 1] == QLatin1String("END");
        if (w[i] == QLatin1String("BEGIN")) ++opens;
        // In END CASE the END has already been counted as the closer, so the CASE behind it must
        // not open another block. The same test keeps END IF and END LOOP from counting as
        // openers.
        if (w[i] == QLatin1String("CASE") && !afterEnd) ++opens;
        if (w[i] == QLatin1String("IF") && !afterEnd) ++ifs;
        if (w[i] == QLatin1String("LOOP") && !afterEnd) ++loops;
        if (w[i] == QLatin1String("END")) {
            const QString next = i + 1 < w.size() ? w[i + 1] : QString();
            if (next == QLatin1String("IF")) ++endIfs;
            else if (next == QLatin1String("LOOP")) ++endLoops;
            else ++ends;
        }
    }
    if (QRegularExpression(QStringLiteral("CREATE\\s+OR\\s+REPLACE\\s+PACKAGE\\b")).match(l.code.toUpper()).hasMatch())
        ++opens;   // a package (body) ends with an END of its own
    if (opens != ends) return QStringLiteral("BEGIN/CASE and END do not pair (%1 : %2)").arg(opens).arg(ends);
    if (ifs != endIfs) return QStringLiteral("IF and END IF do not pair");
    if (loops != endLoops) return QStringLiteral("LOOP and END LOOP do not pair");
    return {};
}

// A unit's text with adjacent literal pieces joined and quotes undoubled, as dynamic SQL runs it.
QString joinedLiterals(QString t)
{
    // Joins first and undoubles second: '(A, ' || C_CRLF || 'B)' becomes '(A, B)', so a column
    // list spread over several pieces can be matched as one. A variable between two pieces, such
    // as L_OWNER, stops the join and stays visible in the text.
    t.replace(QRegularExpression(QStringLiteral("'\\s*\\|\\|\\s*(?:C_CRLF\\s*\\|\\|\\s*)?'")), QString());
    return t.replace(QStringLiteral("''"), QStringLiteral("'"));
}

struct Param {
    QString name;
    QString text;   // whitespace squeezed
    bool hasDefault = false;
};

// Parameters of CREATE ... <kind> [user].<name>( ... )
QList<Param> header(const QString& text, const QString& name)
{
    // The name must stand in this letter case directly before the parenthesis, and the first such
    // place is used. When there is none the list is empty, which the callers notice by its size.
    const int at = text.indexOf(QStringLiteral("[user].") + name + QLatin1Char('('));
    if (at < 0) return {};
    int i = text.indexOf(QLatin1Char('('), at) + 1, depth = 1;
    const int from = i;
    // Nested parentheses such as VARCHAR2(30) raise the depth, so the loop ends one position past
    // the parenthesis that closes the header; hence the -1 when the body is cut out.
    while (i < text.size() && depth > 0) {
        if (text[i] == QLatin1Char('(')) ++depth;
        if (text[i] == QLatin1Char(')')) --depth;
        ++i;
    }
    QList<Param> out;
    QString cur;
    depth = 0;
    // The added comma makes the loop store the last parameter like the others. An empty "()"
    // therefore yields one parameter with empty text.
    const QString body = text.mid(from, i - 1 - from) + QLatin1Char(',');
    for (QChar c : body) {
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')')) --depth;
        // Only a comma outside parentheses separates parameters, so NUMBER(10,2) stays in one
        // piece.
        if (c == QLatin1Char(',') && depth == 0) {
            Param p;
            p.text = cur.simplified();
            p.name = p.text.section(QLatin1Char(' '), 0, 0);
            // Found only in upper case with a blank on each side, which simplified() ensures even
            // across line breaks. A default written with ":=" is not recognized.
            p.hasDefault = p.text.contains(QStringLiteral(" DEFAULT "));
            out << p;
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

QStringList names(const QList<Param>& ps)
{
    QStringList l;
    for (const Param& p : ps) l << p.name;
    return l;
}

// Arguments of a positional call text "OWNER.F(a, b, ...)"
int argumentCount(const QString& call)
{
    // Starts behind the first "(" and counts commas at depth 0. "O.F(A, 'x,y', G(1,2))" gives 3:
    // the comma in the literal and the one inside G are passed over. The count starts at 1, so an
    // empty argument list also gives 1.
    int depth = 0, count = 1;
    bool inLit = false;
    for (int i = call.indexOf(QLatin1Char('(')) + 1; i < call.size(); ++i) {
        const QChar c = call[i];
        // A doubled quote flips the flag twice and so leaves it as it was.
        if (c == QLatin1Char('\'')) inLit = !inLit;
        if (inLit) continue;
        if (c == QLatin1Char('(')) ++depth;
        // At depth 0 this parenthesis closes the call itself and what follows is not counted;
        // otherwise the test only lowers the depth.
        if (c == QLatin1Char(')') && depth-- == 0) break;
        if (c == QLatin1Char(',') && depth == 0) ++count;
    }
    return count;
}

// Names in the call appear in the header's order, and every header parameter a call leaves out
// has a default.
void expectCallFitsHeader(const NamedArgs& call, const QList<Param>& head, const char* what)
{
    // pos is the furthest header position reached so far. With header A, B, C the call A, C passes
    // at 0 and 2, and B then needs a default; the call C, A fails because 0 is not greater than 2.
    // A name that is not in the header keeps at = -1 and fails the same way, as does a repeated
    // one.
    int pos = -1;
    QStringList given;
    for (const auto& a : call) {
        given << a.first.toLower();
        int at = -1;
        for (int i = 0; i < head.size(); ++i)
            if (head[i].name.compare(a.first, Qt::CaseInsensitive) == 0) at = i;
        EXPECT_GT(at, pos) << what << ": " << a.first.toStdString() << " missing or out of order";
        // Taking the maximum keeps a misplaced name from moving pos back and letting later names
        // pass.
        pos = std::max(pos, at);
    }
    for (const Param& p : head)
        if (!given.contains(p.name.toLower())) {
            EXPECT_TRUE(p.hasDefault) << what << ": " << p.name.toStdString() << " left out without a default";
        }
}

// Fills the optional settings so that the calls built from it carry as many parameters as
// possible. Tests that need a shorter call start from this and clear fields.
CaptureCallArgs allOptionsOn(const char* srcGb)
{
    CaptureCallArgs a;
    a.runType = RunType::CaptureAndUpdate;
    a.srcGb = QLatin1String(srcGb);
    a.prjNm = QStringLiteral("P");
    a.taskNm = QStringLiteral("T");
    a.execNm = QStringLiteral("E");
    a.owner = QStringLiteral("QXM");
    a.srcTabs = QStringLiteral("A.S,A.B,A.P");
    a.doId = QStringLiteral("substr(sql_text, 1, 10)");
    a.filter1 = QStringLiteral("and module = 'X'");
    a.beginDt = QStringLiteral("sysdate - 1");
    a.endDt = QStringLiteral("sysdate");
    a.orderBy = QStringLiteral("cpu_time_per_exec");
    a.maxRowsOn = true;
    a.sqlIds = QStringList{QStringLiteral("abc")};
    a.twoRun = a.byDbUser = a.dupPrjInfo = a.dupIid = a.pxSql = a.noPhvZero = a.getExplain = true;
    a.useGrpSqlId = 1;
    a.dbLink = QStringLiteral("SRC");
    a.dop = 4;
    a.debugLevel = 3;
    return a;
}
}

TEST(SetupRoutines, EveryKindAssemblesCompleteWithRoutineBodiesChangedOnlyWhereTheOwnerStood)
{
    for (const char* kindText : {"ORACLE_All", "ORACLE_CAPTURE", "TIBERO_All", "TIBERO_CAPTURE", "WEBUI_ADMIN"}) {
        SCOPED_TRACE(kindText);
        // The optional is dereferenced without a check, so the texts above must be exact, letter
        // case included.
        const RepKind kind = *repKindFromText(QLatin1String(kindText));
        QList<SetupFile> files;
        for (const QString& f : kindFileNames(kind)) {
            SetupFile sf;
            sf.name = f;
            // An empty name is a gap in the kind's list: nothing is read, found keeps its default,
            // and the gap is not reported as missing.
            if (!f.isEmpty()) sf.text = readTextFile(QDir(setupDir()).filePath(f), &sf.found);
            files << sf;
        }
        const Assembly a = assembleScript(files, kindParams(kind, QStringLiteral("QXMOWN"), QStringLiteral("SYSAUX")));
        EXPECT_EQ(assemblyStatusText(a), "Getting Complete!") << a.missing.join(", ").toStdString();
        for (const SetupFile& f : files) {
            if (!isRoutineFile(f.name)) continue;
            QString expected = f.text;
            // Builds what a routine file should look like after assembly, with the owner filled in
            // and nothing else touched. Any further rewriting by the assembler, of SYSTEM. or of a
            // grant marker for example, makes the contains() check fail.
            expected.replace(QStringLiteral("[user]"), QStringLiteral("QXMOWN"), Qt::CaseInsensitive);
            EXPECT_TRUE(a.script.contains(expected)) << f.name.toStdString() << " changed beyond the owner";
        }
    }
}

TEST(SetupRoutines, FilesSurviveTheAssemblyAndEndEveryUnitWithASlash)
{
    // The assembler turns SYSTEM. into the owner's prefix, so a routine that really meant the
    // SYSTEM schema would end up pointing at the repository owner.
    static const QRegularExpression system(QStringLiteral("SYSTEM\\."), QRegularExpression::CaseInsensitiveOption);
    // The lookahead allows [user] only as a schema prefix, directly followed by a dot.
    static const QRegularExpression userNotPrefix(QStringLiteral("\\[user\\](?!\\.)"), QRegularExpression::CaseInsensitiveOption);
    // The Tibero adjustment puts "-- " before these texts; inside a routine body that would
    // comment out a part of the code.
    static const QRegularExpression tiberoOff(QStringLiteral("exec dbms_output|execute dbms_stats\\.gather_table_stats"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QStringList files = routineFiles();
    // Guards the loops over routineFiles() here and in the other tests, which would pass without
    // checking anything if the list were empty.
    EXPECT_EQ(files.size(), 9);
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        const QString t = setupText(f);
        EXPECT_TRUE(t.contains(QStringLiteral("have not been run against")) || t.contains(QStringLiteral("has not been run against")));
        EXPECT_FALSE(system.match(t).hasMatch());
        EXPECT_FALSE(userNotPrefix.match(t).hasMatch());
        EXPECT_FALSE(tiberoOff.match(t).hasMatch());
        EXPECT_FALSE(t.contains(QStringLiteral("[tbs]"), Qt::CaseInsensitive));
        EXPECT_FALSE(t.contains(QStringLiteral("[admin_user]"), Qt::CaseInsensitive));
        // units() also returns text that no slash ends, so the loop below would not notice a
        // missing last one.
        EXPECT_TRUE(t.endsWith(QStringLiteral("\r\n/\r\n"))) << "the last unit is not ended by a lone /";
        for (const QString& u : units(t))
            EXPECT_TRUE(u.contains(QStringLiteral("CREATE OR REPLACE"))) << "a unit without a CREATE: " << u.left(200).toStdString();
    }
}

TEST(SetupRoutines, LexicalPassFindsFaults)
{
    struct Case { const char* unit; const char* fault; };
    // Tests the checker itself, with an empty fault standing for a well-formed unit. The last case
    // has END and BEGIN inside a literal and END in a comment: once these are blanked, one BEGIN
    // and one END remain. "BEGIN BEGIN NULL; END;" counts two openers and one closer, hence (2 :
    // 1).
    const Case cases[] = {
        {"BEGIN X := 'it''s'; END;", ""},
        {"BEGIN X := q'[it's]'; END;", ""},
        {"BEGIN X := 'open; END;", "unterminated literal"},
        {"BEGIN X := q'[open'; END;", "unterminated q-quote"},
        {"BEGIN /* note; END;", "unterminated comment"},
        {"BEGIN X := F(1; END;", "'(' without ')'"},
        {"BEGIN IF A THEN NULL; END;", "IF and END IF do not pair"},
        {"BEGIN X := CASE WHEN A THEN 1 END; END;", ""},
        {"BEGIN BEGIN NULL; END;", "BEGIN/CASE and END do not pair (2 : 1)"},
        {"CREATE OR REPLACE PACKAGE P AS PROCEDURE X; END P;", ""},
        {"BEGIN X := 'END; BEGIN'; -- END\r\n END;", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(unitFault(QLatin1String(c.unit)), QLatin1String(c.fault)) << c.unit;
}

TEST(SetupRoutines, EveryUnitIsWellFormed)
{
    // Comparing with an empty string rather than testing a flag puts the fault's own text into the
    // failure message.
    for (const QString& f : routineFiles())
        for (const QString& u : units(setupText(f)))
            EXPECT_EQ(unitFault(u), QString()) << f.toStdString() << ": " << u.left(120).toStdString();
}

TEST(SetupRoutines, HeadersTakeTheCallsTheProgramWrites)
{
    const QString oracle = setupText(QStringLiteral("3.SQL Capture procedure.Oracle.SQL"));
    const QList<Param> capture = header(oracle, QLatin1String(routine::Capture));
    // Stops here when the header was not found or has changed, as every check below relies on this
    // list.
    ASSERT_EQ(capture.size(), 30);
    QStringList union_;
    for (const char* src : {"REAL", "AWR"}) {
        const NamedArgs call = captureCallArgs(allOptionsOn(src));
        expectCallFitsHeader(call, capture, src);
        for (const auto& a : call) union_ << a.first;
        // The same options with several cleared again, so that parameters are left out of the call
        // and the check for defaults has something to test.
        CaptureCallArgs bare = allOptionsOn(src);
        bare.runType = RunType::UpdateStats;
        bare.maxRowsOn = false;
        bare.sqlIds.clear();
        bare.dbLink.clear();
        bare.filter1.clear();
        expectCallFitsHeader(captureCallArgs(bare), capture, "UPDATE_STATS");
    }
    // The full REAL and AWR calls together must name as many parameters as the header has, so the
    // header cannot hold one that neither call fills.
    union_.removeDuplicates();
    EXPECT_EQ(union_.size(), capture.size());
    // These must have a default whether or not one of the calls above happened to leave them out.
    for (const char* p : {"i_do_id", "i_filter1", "i_last_act_dt", "i_begin_dt", "i_end_dt", "i_max_rows",
                          "i_upd_execs", "i_sqlid_con", "i_use_grp_sqlid", "i_dblink"})
        for (const Param& h : capture)
            if (h.name == QLatin1String(p)) {
                EXPECT_TRUE(h.hasDefault) << p;
            }
    // The text is searched as it stands, so realigning the header breaks this check even when the
    // type stays DATE.
    EXPECT_TRUE(oracle.contains(QStringLiteral("i_last_act_dt   IN DATE")));

    const QList<Param> tibero = header(setupText(QStringLiteral("3.SQL Capture procedure.Tibero.V5SP1.SQL")),
                                       QLatin1String(routine::Capture));
    CaptureCallArgs t = allOptionsOn("REAL");
    t.runType = RunType::CaptureSql;
    QStringList tiberoNames;
    for (const auto& a : captureCallArgsTibero(t)) tiberoNames << a.first;
    // Stricter than expectCallFitsHeader: number, order and letter case of the names must all
    // agree for a capture run. The UPDATE_STATS call below is checked for order and defaults only.
    EXPECT_EQ(names(tibero), tiberoNames);
    t.runType = RunType::UpdateStats;
    expectCallFitsHeader(captureCallArgsTibero(t), tibero, "Tibero UPDATE_STATS");

    // The Get Plan sample's commented signature, parameter by parameter
    const QList<Param> getPlan = header(setupText(QStringLiteral("5.Get SQL_Plan function.SQL")), QLatin1String(routine::GetPlan));
    // Compared with the squeezed parameter text, so types and defaults count but line breaks and
    // column alignment in the file do not.
    const QStringList sample{
        "I_GB IN VARCHAR2 DEFAULT 'EXPLAN'", "I_USERNAME IN VARCHAR2 DEFAULT ''", "I_STAT_ID IN VARCHAR2 DEFAULT ''",
        "I_SQLID IN VARCHAR2 DEFAULT ''", "I_SQL IN CLOB DEFAULT ''", "I_OPTION1_YN IN VARCHAR2 DEFAULT 'TRUE'",
        "I_PLANTAB IN VARCHAR2 DEFAULT 'SYS.PLAN_TABLE$'", "I_GATHER_TAB IN VARCHAR2 DEFAULT ''",
        "I_SIZE_MB1 IN NUMBER DEFAULT 1", "I_SIZE_MB2 IN NUMBER DEFAULT 10", "I_ERROUT IN VARCHAR2 DEFAULT 'TRUE'"};
    QStringList texts;
    for (const Param& p : getPlan) texts << p.text;
    EXPECT_EQ(texts, sample);
    // The call is positional and carries no names, so the number of arguments is what can be
    // compared with the header.
    EXPECT_EQ(argumentCount(getPlanCall(QStringLiteral("QXM"), GetPlanArgs{})), getPlan.size());
    // argumentCount starts at the first "(" it finds. Cutting the first five characters makes it
    // count the arguments of the inner call and not those of the expression around it.
    EXPECT_EQ(argumentCount(explainHashExpr(QStringLiteral("QXM"), QStringLiteral("A"), QStringLiteral("SYS.PLAN_TABLE$"))
                                .mid(5)),
              getPlan.size());

    // Nine fields are filled and the others keep their defaults, yet the call must still carry all
    // 13 arguments: a position left out would shift the ones behind it.
    GetProfArgs prof;
    prof.runType = prof.prjNm = prof.taskGb = prof.sqlId = prof.phv = prof.captureId = prof.sqlText = prof.category =
        prof.repUser = QStringLiteral("X");
    const QList<Param> getProf = header(setupText(QStringLiteral("6.Get SQL_Profile function.SQL")), QLatin1String(routine::GetProf));
    EXPECT_EQ(names(getProf), QStringList({"I_RUN_TYPE", "I_PRJ_NM", "I_TASK_GB", "I_SQL_ID", "I_PHV", "I_CAPTURE_ID",
                                           "I_SQL_TEXT", "I_PROFILE_CATEGORY", "I_USE_EXPLAIN_PLAN",
                                           "I_EXPLAIN_PLAN_SCHEMA", "I_PLAN_TAB", "I_OWNER", "I_REP_USER"}));
    EXPECT_EQ(argumentCount(getProfCall(QStringLiteral("QXM"), prof)), getProf.size());

    // Here too the call must write all ten positions, though only three fields are set.
    PlanHashArgs ph;
    ph.taskGb = ph.captureId = ph.repOwner = QStringLiteral("X");
    const QList<Param> planHash = header(setupText(QStringLiteral("7.Get Plan_Hash function.SQL")), QLatin1String(routine::PlanHash));
    EXPECT_EQ(argumentCount(planHashCall(QStringLiteral("QXM"), ph)), 10);
    EXPECT_EQ(planHash.size(), 10);

    // sqlHashCall is not told the database, so the same call text has to fit both headers.
    for (const char* f : {"2.Get SQL_Hash.function.Oracle.SQL", "2.Get SQL_Hash.function.Tibero.V5SP1.SQL"}) {
        const QList<Param> h = header(setupText(QLatin1String(f)), QLatin1String(routine::SqlHash));
        EXPECT_EQ(argumentCount(sqlHashCall(QStringLiteral("QXM"), QStringLiteral("SQL_FULLTEXT"))), h.size()) << f;
    }
}

TEST(SetupRoutines, RoutinesWriteOnlyTablesAndColumnsOfTheDdl)
{
    QStringList ddlFiles;
    for (const QString& f : kindFileNames(RepKind::OracleAll))
        if (f.startsWith(QLatin1String("1."))) ddlFiles << f;
    const Tables t = parseDdl(ddlFiles);
    // Matches both ways a routine names its target: [user].TABLE in static SQL and ' || L_OWNER ||
    // '.TABLE in dynamic SQL. The table name must contain a "$", and the column list runs to the
    // first closing parenthesis.
    static const QRegularExpression insert(
        QStringLiteral("INSERT INTO\\s+(?:\\[user\\]|' \\|\\| L_OWNER \\|\\| ')\\.(\\w+\\$\\w+)\\s*\\(([^)]*)\\)"));
    static const QRegularExpression targetColumn(QStringLiteral("\\bT\\.([A-Z][A-Z0-9_#$]*)"));
    const QStringList targets{QLatin1String(tab::Sql), QLatin1String(tab::SqlRun)};
    int inserts = 0;
    for (const QString& f : routineFiles()) {
        // Without the join, a column list built from several literals would carry quotes and bars
        // among its names.
        const QString text = joinedLiterals(setupText(f));
        for (auto m = insert.globalMatch(text); m.hasNext();) {
            const auto im = m.next();
            ++inserts;
            // An assertion, because an unknown table has no column list and each of its columns
            // would then fail as well.
            ASSERT_TRUE(t.contains(im.captured(1))) << f.toStdString() << ": " << im.captured(1).toStdString();
            for (const QString& c : im.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
                EXPECT_TRUE(t[im.captured(1)].contains(c.trimmed())) << f.toStdString() << ": " << im.captured(1).toStdString()
                                                                      << "." << c.trimmed().toStdString();
        }
        if (!f.startsWith(QLatin1String("3."))) continue;
        // The capture procedures: the statement columns and the columns set on captured rows (alias T)
        const QStringList tables = f.contains(QLatin1String("Tibero")) ? QStringList{targets[0]} : targets;
        QStringList cols;
        const int at = text.indexOf(QStringLiteral("FUNCTION STATEMENT_COLUMNS"));
        if (at >= 0) {
            // Takes the literal behind the first RETURN after the function's name, up to its
            // closing quote: RETURN 'A,B' gives "A,B".
            const QString list = text.mid(at).section(QStringLiteral("RETURN '"), 1, 1).section(QLatin1Char('\''), 0, 0);
            cols = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
            // Shows that the whole list was read. If the pieces were not joined, it would end at
            // the first closing quote and only a few columns would be checked.
            EXPECT_GT(cols.size(), 80);
        }
        // Columns named through the alias T join the same list and must exist in the same tables.
        for (auto m = targetColumn.globalMatch(text); m.hasNext();) cols << m.next().captured(1);
        for (const QString& table : tables)
            for (const QString& c : cols)
                EXPECT_TRUE(t[table].contains(c.trimmed())) << f.toStdString() << ": " << table.toStdString() << "."
                                                            << c.trimmed().toStdString();
        // The procedure must contain the very expression the program builds for alias G, so that
        // both sides derive the same CAPTURE_ID.
        EXPECT_TRUE(text.contains(captureIdSqlExpr(QStringLiteral("G")))) << f.toStdString() << ": CAPTURE_ID";
    }
    // A lower bound, so that a pattern that no longer matches the files cannot pass as "nothing
    // wrong".
    EXPECT_GE(inserts, 7);
}

TEST(SetupRoutines, CreatedDroppedAndListedObjectsAreTheSame)
{
    QSet<QString> expected, expectedDrop;
    for (const QString& table : allTables()) {
        expected << QStringLiteral("TABLE ") + table;
        expectedDrop << QStringLiteral("TABLE ") + table;
    }
    for (const RepObject& r : allRoutines()) {
        expected << r.type + QLatin1Char(' ') + r.name;
        // Dropping a package also drops its body, so the drop script has no line for the body,
        // while the created and listed sets do include it.
        if (r.type != QLatin1String("PACKAGE BODY")) expectedDrop << r.type + QLatin1Char(' ') + r.name;
    }
    static const QRegularExpression create(
        QStringLiteral("CREATE (?:OR REPLACE )?(TABLE|PROCEDURE|FUNCTION|PACKAGE BODY|PACKAGE) \\[user\\]\\.([A-Z0-9_$#]+)"));
    for (RepKind kind : {RepKind::OracleAll, RepKind::TiberoAll}) {
        QSet<QString> created;
        for (const QString& f : kindFileNames(kind))
            for (auto m = create.globalMatch(setupText(f)); m.hasNext();) {
                const auto cm = m.next();
                created << cm.captured(1) + QLatin1Char(' ') + cm.captured(2);
            }
        QSet<QString> want = expected;
        // The Tibero files create neither the plan table nor the plan and profile functions nor
        // the plan package, so these leave the expected set before the comparison.
        if (kind == RepKind::TiberoAll) want.remove(QStringLiteral("TABLE ") + QLatin1String(tab::PlanTable));
        if (kind == RepKind::TiberoAll)
            for (const char* r : {routine::GetPlan, routine::GetProf, routine::PlanHash})
                want.remove(QStringLiteral("FUNCTION ") + QLatin1String(r));
        if (kind == RepKind::TiberoAll)
            for (const char* t : {"PACKAGE ", "PACKAGE BODY "}) want.remove(QLatin1String(t) + QLatin1String(routine::PlanPackage));
        // Equal sets mean that nothing is missing and nothing extra is created. An object created
        // by two files would not show, as a set holds it once.
        EXPECT_EQ(created, want) << (kind == RepKind::OracleAll ? "Oracle" : "Tibero");
    }
    QSet<QString> dropped, listed;
    static const QRegularExpression drop(QStringLiteral("drop (table|procedure|function|package) \\[user\\]\\.([A-Z0-9_$#]+)"));
    for (auto m = drop.globalMatch(setupText(dropFileName())); m.hasNext();) {
        const auto dm = m.next();
        // The drop script writes its keywords in lower case; raising the type makes it comparable
        // with the expected names.
        dropped << dm.captured(1).toUpper() + QLatin1Char(' ') + dm.captured(2);
    }
    EXPECT_EQ(dropped, expectedDrop);
    static const QRegularExpression list(QStringLiteral("select '([A-Z ]+)' object_type, '([A-Z0-9_$#]+)' object_name"));
    for (auto m = list.globalMatch(setupText(objectListFileName())); m.hasNext();) {
        const auto lm = m.next();
        listed << lm.captured(1) + QLatin1Char(' ') + lm.captured(2);
    }
    EXPECT_EQ(listed, expected);
}

namespace {
// One fixture case: plan lines and filter rows as input, norm and digest as the expected result.
// side selects the filter rows that apply, and a flag of "Y" switches filtering off.
struct PlanCase {
    QString name, side, flag;
    QList<QStringList> lines;     // ID|PARENT_ID|DEPTH|OPERATION|OPTIONS|OBJECT_OWNER|OBJECT_NAME|...
    QList<QStringList> filters;   // TASK_GB|FILTER_GB|STR1|STR2
    QStringList norm;
    QString digest;
};

QList<PlanCase> planCases()
{
    QFile f(QDir(test::sourceDir()).filePath(QStringLiteral("tests/support/fixtures/plan_hash_cases")));
    // Does not stop the function: a file that cannot be opened gives no usable cases, and the
    // caller's minimum count then ends the test.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<PlanCase> out;
    PlanCase c;
    // Each line starts with a keyword that says which field it fills, and lines with another start
    // are ignored. The split is on LF alone, so with CR LF line ends the "end" line would not
    // match and no case would be stored.
    for (const QString& line : QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("case "))) {
            c = PlanCase{};
            c.name = line.mid(5);
        } else if (line.startsWith(QLatin1String("side "))) c.side = line.mid(5);
        else if (line.startsWith(QLatin1String("flag "))) c.flag = line.mid(5);
        else if (line.startsWith(QLatin1String("line "))) c.lines << line.mid(5).split(QLatin1Char('|'));
        else if (line.startsWith(QLatin1String("filter "))) c.filters << line.mid(7).split(QLatin1Char('|'));
        else if (line.startsWith(QLatin1String("norm "))) c.norm << line.mid(5);
        else if (line.startsWith(QLatin1String("digest "))) c.digest = line.mid(7);
        else if (line == QLatin1String("end")) out << c;
    }
    return out;
}

// SQL LIKE with "%" and "_"
bool like(const QString& value, const QString& pattern)
{
    // Builds a regular expression from the pattern and matches it against the whole value: "PX%"
    // fits "PX SEND" but not "A PX". Characters other than the two wildcards are escaped, so a "("
    // or "." stands for itself.
    QString re;
    for (QChar ch : pattern)
        re += ch == QLatin1Char('%') ? QStringLiteral(".*") : ch == QLatin1Char('_') ? QStringLiteral(".")
                                                             : QRegularExpression::escape(QString(ch));
    return QRegularExpression(QRegularExpression::anchoredPattern(re), QRegularExpression::DotMatchesEverythingOption)
        .match(value)
        .hasMatch();
}

// The program's digest of a plan text: its lines trimmed, joined by CR LF, one byte per UTF-16 unit.
QString programDigest(const QStringList& lines)
{
    QStringList t;
    for (const QString& l : lines) {
        // Only blanks are removed, at both ends, so the indentation of a plan line has no effect
        // on the digest.
        QString s = l;
        while (s.startsWith(QLatin1Char(' '))) s.remove(0, 1);
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        t << s;
    }
    QByteArray bytes;
    // Keeps the low byte of each unit: "A" (U+0041) gives 41, while U+AC00 gives 00. Characters
    // that share a low byte thus hash alike.
    for (QChar ch : t.join(QStringLiteral("\r\n"))) bytes.append(char(ch.unicode() & 0xFF));
    // toHex() writes lower-case digits, so the digests in the fixture must be in lower case too.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
}

TEST(SetupRoutines, PlanHashCaseTableHoldsUnderTheRulesOfThePlanFile)
{
    const QString file = setupText(QStringLiteral("5.Get SQL_Plan function.SQL"));
    // How a line is put together around the rules
    EXPECT_TRUE(file.contains(QStringLiteral("L_TXT := SUBSTR(I_OPERATION || ' ' || I_OPTIONS || ' ' || I_OBJECT_NAME, 1, 3900);")));
    // This line and the one above are compared word for word because the loop below repeats them
    // in C++. Whoever changes them in the SQL file has to change the loop as well.
    EXPECT_TRUE(file.contains(QStringLiteral("RETURN LPAD(' ', 2 * NVL(I_DEPTH, 0)) || L_TXT;")));
    // Only the text between the two markers is searched, so a rule outside them is not replayed.
    const QString block = file.section(QStringLiteral("-- [PLAN RULES]"), 1, 1).section(QStringLiteral("-- [END PLAN RULES]"), 0, 0);
    // Captures the search and the replacement literal of each rule. A doubled quote is allowed
    // inside and undoubled before use.
    static const QRegularExpression rule(QStringLiteral("REGEXP_REPLACE\\(L_TXT, '((?:[^']|'')*)', '((?:[^']|'')*)'\\);"));
    QList<QPair<QRegularExpression, QString>> rules;
    for (auto m = rule.globalMatch(block); m.hasNext();) {
        const auto rm = m.next();
        QString p = rm.captured(1), r = rm.captured(2);
        // The rules written for REGEXP_REPLACE run here in Qt's engine, so they must keep to
        // syntax that both read the same way.
        rules.append({QRegularExpression(p.replace(QStringLiteral("''"), QStringLiteral("'"))),
                      r.replace(QStringLiteral("''"), QStringLiteral("'"))});
        EXPECT_TRUE(rules.last().first.isValid()) << p.toStdString();
    }
    ASSERT_GE(rules.size(), 3);

    const QList<PlanCase> cases = planCases();
    ASSERT_GE(cases.size(), 8);
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Rows for the case's side, with NOT_LIKE ahead of REPLACE whatever their order in the
        // fixture. Lines are thus dropped by their original text, before any replacement changes
        // it.
        QList<QStringList> items;
        if (c.flag != QLatin1String("Y"))
            for (const char* gb : {"NOT_LIKE", "REPLACE"})
                for (const QStringList& f : c.filters)
                    if (f.value(0) == c.side && f.value(1) == QLatin1String(gb)) items << f;
        QStringList norm;
        for (const QStringList& l : c.lines) {
            QString op = l.value(3), opt = l.value(4);
            bool drop = false;
            for (const QStringList& f : items) {
                if (f[1] == QLatin1String("NOT_LIKE")) {
                    if (like(op, f[2]) || like(opt, f[2])) { drop = true; break; }
                } else if (!f[2].isEmpty()) {
                    // Oracle's REPLACE returns its text unchanged for an empty search string, so
                    // such a row is skipped here. A missing fourth field reads as empty and
                    // deletes the text found.
                    op.replace(f[2], f.value(3));
                    opt.replace(f[2], f.value(3));
                }
            }
            if (drop) continue;
            // Both separators stay even when options or name are empty, as in the SQL expression
            // checked above.
            QString txt = op + QLatin1Char(' ') + opt + QLatin1Char(' ') + l.value(6);
            // Each rule works on the result of the one before, so their order in the file matters.
            for (const auto& r : rules) txt.replace(r.first, r.second);
            // The indentation is added after the rules, so they never see it: depth 2 gives four
            // blanks, depth 0 none.
            norm << QString(2 * l.value(2).toInt(), QLatin1Char(' ')) + txt;
        }
        EXPECT_EQ(norm, c.norm);
        // Hashes the fixture's own lines and not the computed ones, so a wrong rule and a wrong
        // digest show up as separate failures.
        EXPECT_EQ(programDigest(c.norm), c.digest);
    }
}
