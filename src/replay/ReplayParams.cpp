/*
 * Turns the settings of a replay run into one parameter text, checking each value before it is
 * written. Builder works through the input in a fixed order and appends "KEY:=value!@!" items to
 * one string per section; the sections are joined with CRLF at the end. The same pass collects
 * pieces that stay outside the text: the SQL filter lines, the row limit, the added condition, the
 * start stamps and the target connection items. The first value that fails a check stops the pass,
 * and the result then carries "ERROR" with the message and the control to point at. The order of
 * the steps therefore fixes both the order of the items and which of several bad values is
 * reported.
 */
#include "replay/ReplayParams.h"

#include "app/Text.h"
#include "app/mdProc.h"
#include "replay/frmReplayLogic.h"

#include <QLocale>
#include <QStringList>

#include <cfenv>
#include <cmath>

namespace replay {

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Closes an item. Its first two characters are tested on their own as well, because a value ending
// in them would form this mark one position too early.
const QString END = QStringLiteral("!@!");
const QString FIELD_SEP = QStringLiteral("::");
// Stands for a line break in values that must stay on one physical line of the parameter text.
const QString VBCRLF = QStringLiteral("{VBCRLF}");

QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

using app::trimBlanks;

// A number box's value: thousands separators removed, blanks trimmed
QString numValue(const QString& s)
{
    // Commas go wherever they stand, so "1,000" gives "1000" and "1,5" gives "15": a comma is
    // never a decimal sign here.
    return trimBlanks(QString(s).remove(QLatin1Char(',')));
}

// Reads with the C locale, so the decimal sign is a point whatever the system's settings. Empty or
// unreadable text gives nullopt, and so does a value that parses as infinite or not a number,
// which leaves callers with finite numbers only.
std::optional<double> toDouble(const QString& value)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(numValue(value), &ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. nearbyint follows the thread's
// current rounding mode, so that mode is set first and put back afterwards to leave other
// arithmetic unchanged.
double roundHalfEven(double d)
{
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(d);
    std::fesetround(old);
    return r;
}

// The range is tested after rounding: "32767.4" passes as 32767, while "32767.5" rounds to 32768
// and fails. This is only a test; callers write the text they passed in, not the rounded number.
bool toInt16(const QString& value)
{
    const auto d = toDouble(value);
    if (!d) return false;
    const double r = roundHalfEven(*d);
    return r >= -32768.0 && r <= 32767.0;
}

// General number form, up to 15 significant digits ("1.5e3" gives 1500)
QString numberText(double d) { return QString::number(d, 'g', 15); }

QString yn(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }

// An empty value still writes the key, as in "EXEC:=!@!", which is how an option that is switched
// off appears in the text.
QString item(const QString& key, const QString& value) { return key + QStringLiteral(":=") + value + END; }

QString conditionMsg(const QString& cap) { return quoted(cap) + QStringLiteral(" 조건을 지정해야 합니다."); }
QString intConditionMsg(const QString& cap) { return quoted(cap) + QStringLiteral(" 조건은 정수값을 지정해야 합니다."); }
QString numConditionMsg(const QString& cap)
{
    return quoted(cap) + QStringLiteral(" 조건은 적절한 숫자값을 지정해야 합니다.");
}
QString requiredMsg(const QString& cap) { return QLatin1Char(' ') + quoted(cap) + QStringLiteral("을 지정해야 합니다."); }
QString integerMsg(const QString& cap) { return QLatin1Char(' ') + quoted(cap) + QStringLiteral("는 정수를 입력해야 합니다."); }
QString numberMsg(const QString& cap)
{
    return QLatin1Char(' ') + quoted(cap) + QStringLiteral("는 적절한 숫자를 입력해야 합니다.");
}
QString projectMsg(const QString& prefix, const QString& cap)
{
    return prefix + quoted(cap) + QStringLiteral("을 지정해야 합니다.\n\n") + quoted(QStringLiteral("Project Manager"))
        + QStringLiteral("를 사용하여, 추가/삭제/수정이 가능합니다.");
}
// The CRLF pair is replaced before the single characters, so a caption broken over two lines gets
// one blank at the break and not two.
QString cleanCaption(const QString& cap)
{
    QString c = cap;
    c.replace(CRLF, QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return quoted(trimBlanks(c));
}
QString separatorMsg(const QString& cap, const QString& sep)
{
    return cleanCaption(cap) + QStringLiteral(" 값에는 구분자 ") + quoted(sep) + QStringLiteral("를 쓸 수 없습니다.");
}

// A value ending in the first characters of the separator that follows it would end early.
QString endingMsg(const QString& cap, const QString& tail)
{
    return cleanCaption(cap) + QStringLiteral(" 값은 ") + quoted(tail) + QStringLiteral("로 끝날 수 없습니다.");
}
QString lineStartMsg(const QString& cap, const QString& token)
{
    return cleanCaption(cap) + QStringLiteral(" 값의 줄은 ") + quoted(token) + QStringLiteral("로 시작할 수 없습니다.");
}

// The tokens that begin the section lines: a raw line of a value beginning with one would begin a section.
const char* const kSectionTokens[] = {"@PRJ_INFO@", "@CATEGORY@", "@ADDCON@", "@SESPARAM@", "@OPTION@", "@WARMUP@", "@DBCON@"};

// Serves one run only: the filter lines in r_ grow by appending, so a second run on the same
// object would repeat them.
class Builder {
public:
    explicit Builder(const ParamInput& in) : in_(in) {}

    // categoryItems and workloadFilters start cat_ and opt_ by assignment, so they must come
    // before the steps that append to them. sqlCount stands between the two option groups although
    // it adds to cat_; moving it would change which refusal is met first.
    ParamResult run()
    {
        if (!projectLine()) return fail();
        // In this mode only the project line is checked. It is not returned: the text is just
        // "OK".
        if (in_.mode == QLatin1String("PRJ_INFO")) {
            r_.text = QStringLiteral("OK");
            return r_;
        }
        if (!categoryItems() || !workloadFilters() || !runOptionsFirst() || !sqlCount() || !runOptionsSecond())
            return fail();
        if (!sections() || !connections()) return fail();
        // The @DBCON@ line holds the CN_R item alone. The CN_T and CN_S items stay in cnT1, cnT2
        // and cnS of the result.
        r_.text = QStringList{prj_, cat_, addCon_, sessParam_, opt_, warmUp_, dbCon_}.join(CRLF);
        return r_;
    }

private:
    // Pieces gathered before the refusal, such as catWhere, stay in the result, so they are
    // incomplete whenever the text is "ERROR".
    ParamResult fail()
    {
        r_.text = QStringLiteral("ERROR");
        return r_;
    }

    // Returns false so that a check can record its failure and leave in one statement. Each caller
    // passes the false on up to run(), which keeps a later check from overwriting the first
    // failure.
    bool refuse(const QString& message, const QString& control, bool flash = true, bool focusFirst = false)
    {
        r_.failure = Failure{message, control, flash, focusFirst};
        return false;
    }

    // A separator typed inside a value would split the item for every reader of the line; so would a
    // value ending in "!@", which the item's own "!@!" completes.
    bool noSeparator(const QString& value, const QString& cap, const QString& control)
    {
        if (value.contains(END)) return refuse(separatorMsg(cap, END), control);
        // With the value "A!@" the item would end in "A!@!@!"; a reader looking for the first
        // "!@!" would take "A" and be left with "@!".
        if (value.endsWith(END.left(2))) return refuse(endingMsg(cap, END.left(2)), control);
        return true;
    }

    // A value whose line breaks are written as "{VBCRLF}": the same text typed would come back as a break.
    bool noBreakToken(const QString& value, const QString& cap, const QString& control)
    {
        // Upper and lower case are treated alike, so "{vbcrlf}" is refused too.
        if (value.contains(VBCRLF, Qt::CaseInsensitive)) return refuse(separatorMsg(cap, VBCRLF), control);
        return true;
    }

    // A value written with raw line breaks: each further line continues the item unless it begins a section.
    bool noSectionLine(const QString& value, const QString& cap, const QString& control)
    {
        const QStringList lines = QString(value).replace(CRLF, QStringLiteral("\n")).split(QLatin1Char('\n'));
        // Starts at the second line: the first one follows the item's key on the same line and so
        // cannot begin a section.
        for (qsizetype i = 1; i < lines.size(); ++i)
            for (const char* token : kSectionTokens)
                if (lines[i].startsWith(QLatin1String(token))) return refuse(lineStartMsg(cap, QLatin1String(token)), control);
        return true;
    }

    // A value written as it stands: no separator, and no line of it that would begin a section.
    bool plainValue(const QString& value, const QString& cap, const QString& control)
    {
        return noSeparator(value, cap, control) && noSectionLine(value, cap, control);
    }

    // Builds "@PRJ_INFO@PRJ_INFO:=project/task/execution/task/execution", the ASIS pair before the
    // TOBE pair. The line has no closing "!@!". A fly run has no ASIS choices and fills that pair
    // from the table boxes, so the line keeps its five parts.
    bool projectLine()
    {
        prj_ = QStringLiteral("@PRJ_INFO@PRJ_INFO:=");
        // A negative index means nothing is selected; that is refused without a flash, while a bad
        // character in the selected text flashes the control.
        auto choice = [this](const Choice& c, const QString& prefix, const QString& control) {
            if (c.index < 0) return refuse(projectMsg(prefix, c.caption), control, false);
            // The project line splits at every "/".
            if (c.text.contains(QLatin1Char('/'))) return refuse(separatorMsg(c.caption, QStringLiteral("/")), control);
            return plainValue(c.text, c.caption, control);
        };
        if (!choice(in_.project, {}, QStringLiteral("cbPrjNmR"))) return false;
        prj_ += in_.project.text + QLatin1Char('/');
        if (!in_.flyRun) {
            if (!choice(in_.taskR, QStringLiteral("ASIS "), QStringLiteral("cbTaskNmR"))) return false;
            prj_ += in_.taskR.text + QLatin1Char('/');
            if (!choice(in_.execR, QStringLiteral("ASIS "), QStringLiteral("cbExecNmR"))) return false;
            prj_ += in_.execR.text + QLatin1Char('/');
        } else {
            // Both boxes must be filled, but only bindTab goes into the project line; sqlTab is
            // merely tested for being empty. With awr set, the messages ask for snapshot IDs in
            // the same two boxes.
            const QString sqlTab = trimBlanks(in_.sqlTab), bindTab = trimBlanks(in_.bindTab);
            if (sqlTab.isEmpty())
                return refuse(in_.awr ? QStringLiteral("[AWR] 추출을 위한 Begin Sanp ID를 지정해야 합니다.")
                                      : QStringLiteral("실시간 추출을 위한 SQL Text, Info. 테이블명을 지정해야 합니다."),
                              QStringLiteral("txtSQLTab"), false);
            if (bindTab.isEmpty())
                return refuse(in_.awr ? QStringLiteral("[AWR] 추출을 위한 End Sanp ID를 지정해야 합니다.")
                                      : QStringLiteral("실시간 추출을 위한 SQL Bind (Value) 테이블명을 지정해야 합니다."),
                              QStringLiteral("txtBindTab"), false);
            const QString bindCap = in_.awr ? QStringLiteral("End Snap ID") : QStringLiteral("SQL Bind (Value)");
            // It stands in the project line too, which splits at every "/".
            if (bindTab.contains(QLatin1Char('/')))
                return refuse(separatorMsg(bindCap, QStringLiteral("/")), QStringLiteral("txtBindTab"));
            if (!plainValue(bindTab, bindCap, QStringLiteral("txtBindTab"))) return false;
            // With "120" in the box the AWR form is "[AWR]/[AWR]120/"; with "BT" the other form is
            // "[REAL]BT/[REAL]BT/". Both contain one inner "/", which keeps the number of parts
            // equal.
            if (in_.awr)
                prj_ += QStringLiteral("[AWR]/[AWR]") + bindTab + QLatin1Char('/');
            else
                prj_ += QStringLiteral("[REAL]") + bindTab + QStringLiteral("/[REAL]") + bindTab + QLatin1Char('/');
        }
        if (!choice(in_.taskT, QStringLiteral("TOBE "), QStringLiteral("cbTaskNmT"))) return false;
        prj_ += in_.taskT.text + QLatin1Char('/');
        if (!choice(in_.execT, QStringLiteral("TOBE "), QStringLiteral("cbExecNmT"))) return false;
        prj_ += in_.execT.text;
        return true;
    }

    // Writes each limit twice: as an item for the text and as an SQL line for catWhere. With the
    // sign ">" and "1,000" in the box, ETM gives "ETM:=>1000!@!" and "  AND T.ELAPSED_TIME/1000 >
    // 1000". A limit that is off gives an empty item and no SQL line.
    bool categoryItems()
    {
        cat_ = QStringLiteral("@CATEGORY@");
        // Holds a reference into the input and not a copy, so an entry must not outlive in_.
        struct Cat {
            const char* key;
            const Limit& lim;
            const char* box;
            const char* where;     // the filter line; the sign, when there is one, is put between
            bool hasSign;
        };
        const Cat cats[] = {
            {"EXEC", in_.exec, "txtSelExeR1", "  AND T.EXECUTIONS >=", false},
            {"ETM_EXEC", in_.etmExec, "txtSelElapTmR1", "  AND T.ELAPTM_PER_EXEC/1000 ", true},
            {"BGET_EXEC", in_.bgetExec, "txtSelBGetsR1", "  AND T.BUFGETS_PER_EXEC ", true},
            {"ETM", in_.etm, "txtSelElapTmSumR1", "  AND T.ELAPSED_TIME/1000 ", true},
            {"BGET", in_.bget, "txtSelBGetsSumR1", "  AND T.BUFFER_GETS ", true},
        };
        for (const auto& c : cats) {
            const QString key = QLatin1String(c.key);
            if (!c.lim.on) {
                cat_ += item(key, {});
                continue;
            }
            const QString value = numValue(c.lim.text);
            const QString box = QLatin1String(c.box);
            // Executions takes the focus before its flash, the others after.
            if (value.isEmpty()) return refuse(conditionMsg(c.lim.caption), box, true, key == QLatin1String("EXEC"));
            if (!plainValue(value, c.lim.caption, box)) return false;
            // EXEC has no sign of its own: its filter line already ends in ">=", and its item
            // carries the bare number.
            if (c.hasSign) {
                cat_ += item(key, c.lim.sign + value);
                r_.catWhere += QLatin1String(c.where) + c.lim.sign + QLatin1Char(' ') + value + CRLF;
            } else {
                cat_ += item(key, value);
                r_.catWhere += QLatin1String(c.where) + value + CRLF;
            }
        }
        return true;
    }

    // Starts the @OPTION@ section and adds the statement type filter to catWhere. One of three
    // filters is used: selects only, the listed DML types as well, or those types with a limit on
    // buffer gets per execution.
    bool workloadFilters()
    {
        opt_ = QStringLiteral("@OPTION@");
        opt_ += item(QStringLiteral("NOT_SFU"), yn(in_.notSfu));
        // The filter looks at the last 41 characters of the statement, in upper case and without
        // blanks, tabs and line breaks, so "for  update" split over two lines is still found as
        // "FORUPDATE".
        if (in_.notSfu)
            r_.catWhere += QStringLiteral(
                "        AND NOT (CMD = 'select' AND REPLACE(REPLACE(REPLACE(REPLACE(UPPER(TRIM(SUBSTR(SQL_FULLTEXT, "
                "SQL_LEN-40, 41))), CHR(10), ''), CHR(13), ''), CHR(9), ''), ' ', '') LIKE '%FORUPDATE%')") + CRLF;
        opt_ += item(QStringLiteral("DML_OK"), yn(in_.includeDml));
        // Without DML the method ends here, and the text then has no LONG_DML item at all, not
        // even an empty one.
        if (!in_.includeDml) {
            r_.catWhere += QStringLiteral("  AND T.CMD IN ('select') ") + CRLF;
            return true;
        }
        if (!in_.longDml.on) {
            opt_ += item(QStringLiteral("LONG_DML"), {});
            r_.catWhere += QStringLiteral("  AND T.CMD IN ('insert','select','update','delete', 'merge into') ") + CRLF;
            return true;
        }
        const QString box = QStringLiteral("txtNotLongDML");
        // Tested apart from the number check so that an empty box gets the "required" message and
        // not the "number" one.
        if (numValue(in_.longDml.text).isEmpty()) return refuse(requiredMsg(in_.longDml.caption), box, false);
        const auto d = toDouble(in_.longDml.text);
        if (!d) return refuse(numberMsg(in_.longDml.caption), box, false);
        // The item and the filter use the same normalised number: "1.5e3" typed becomes 1500 in
        // both. The limit applies to the DML types only; the filter lets selects through whatever
        // their buffer gets.
        const QString n = numberText(*d);
        opt_ += item(QStringLiteral("LONG_DML"), in_.longDml.sign + n);
        r_.catWhere += QStringLiteral("  AND (T.CMD = 'select' or (T.CMD IN ('insert','update','delete', 'merge into') "
                                      "AND BUFGETS_PER_EXEC ")
            + in_.longDml.sign + QLatin1Char(' ') + n + QStringLiteral(") )") + CRLF;
        return true;
    }

    bool runOptionsFirst()
    {
        opt_ += item(QStringLiteral("RUN_EXP_PLAN"), yn(in_.runExpPlan));
        opt_ += item(QStringLiteral("REMOVE_INTO_BIND"), yn(in_.delCmtIndex == 1));
        opt_ += item(QStringLiteral("CONV_NL_YN"), yn(in_.convNl));
        opt_ += item(QStringLiteral("FULL_NOT"), yn(in_.exceptFull));
        // Stays empty when the box is not ticked, which writes an empty RUSER item. Otherwise the
        // name is written in upper case.
        QString user;
        if (in_.runUser.on) {
            user = trimBlanks(in_.runUser.text).toUpper();
            const QString box = QStringLiteral("txtSetRUserR1");
            if (user.isEmpty()) return refuse(conditionMsg(in_.runUser.caption), box);
            if (!plainValue(user, in_.runUser.caption, box)) return false;
        }
        opt_ += item(QStringLiteral("RUSER"), user);
        // Required without a tick box. The typed text is written after the commas are removed;
        // toInt16 only decides whether it is accepted.
        const QString runCnt = numValue(in_.runCnt);
        if (runCnt.isEmpty()) return refuse(requiredMsg(in_.runCntCaption), QStringLiteral("txtRunCntR1"), false);
        if (!toInt16(runCnt)) return refuse(integerMsg(in_.runCntCaption), QStringLiteral("txtRunCntR1"), false);
        opt_ += item(QStringLiteral("RUN_CNT"), runCnt);
        opt_ += item(QStringLiteral("USE_SP"), yn(in_.useSp));
        opt_ += item(QStringLiteral("USE_TUNE_SQL"), yn(in_.useTunedSql));
        opt_ += item(QStringLiteral("USE_REVISE_SQL"), yn(in_.useRevisedSql));
        opt_ += item(QStringLiteral("USE_EXEC_ID"), yn(in_.sqlHd));
        opt_ += item(QStringLiteral("BIND_VAL2NULL"), yn(in_.bindVal2Null));
        return true;
    }

    // Sets the number of statements for one process, as the MAXSQL_CNT item and as a ROWNUM line
    // in rowLimit. When the box is not ticked, the item is empty and rowLimit is not set.
    bool sqlCount()
    {
        if (!in_.maxSqlCnt.on) {
            cat_ += item(QStringLiteral("MAXSQL_CNT"), {});
            return true;
        }
        const QString value = numValue(in_.maxSqlCnt.text);
        if (value.isEmpty()) return refuse(conditionMsg(in_.maxSqlCnt.caption), QStringLiteral("txtMaxSQLCnt"), true, true);
        if (!plainValue(value, in_.maxSqlCnt.caption, QStringLiteral("txtMaxSQLCnt"))) return false;
        QString n;
        const auto total = toDouble(value);
        // The number is meant for each process already, so it is used as typed if it is greater
        // than 0.
        if (in_.sqlCntEach) {
            if (total && *total > 0) n = value;
        } else {
            // The total is divided among the processes: 1000 over 3 gives 333, and 10 over 4 gives
            // 2.5, which rounds to 2. With 1 over 4 the share rounds to 0, n stays empty and the
            // fallback below makes it 1. A process count of 0 or one that is not a number ends
            // there as well.
            const auto parts = toDouble(in_.partCnt);
            if (total && parts && *parts != 0) {
                const double per = *total / *parts;
                if (std::isfinite(per) && roundHalfEven(per) > 0) n = numberText(roundHalfEven(per));
            }
        }
        // Nothing that cannot be compared with 0, and never 0 or less
        if (n.isEmpty()) n = QStringLiteral("1");
        cat_ += item(QStringLiteral("MAXSQL_CNT"), n);
        r_.rowLimit = QStringLiteral("  AND ROWNUM <= ") + n + CRLF;
        return true;
    }

    // A ticked limit: required, then its number check; the item carries the value text.
    enum class Num { None, Int16, Double };
    // The checks run only when the limit is ticked; text left in an unticked box is ignored and
    // the item is written empty.
    bool limitItem(const char* key, const Limit& lim, const char* box, Num num)
    {
        QString value;
        if (lim.on) {
            value = numValue(lim.text);
            const QString b = QLatin1String(box);
            if (value.isEmpty()) return refuse(conditionMsg(lim.caption), b);
            if (num == Num::Int16 && !toInt16(value)) return refuse(intConditionMsg(lim.caption), b);
            if (num == Num::Double && !toDouble(value)) return refuse(numConditionMsg(lim.caption), b);
        }
        opt_ += item(QLatin1String(key), value);
        return true;
    }

    // A blank format is refused even when the box is not ticked. The check for separators applies
    // only to a ticked one, because otherwise the format is not written.
    bool dateFormat(const char* key, const Limit& lim, const char* box)
    {
        const QString b = QLatin1String(box);
        const QString fmt = trimBlanks(lim.text);
        if (fmt.isEmpty()) return refuse(conditionMsg(lim.caption), b, true, true);
        if (lim.on && !plainValue(fmt, lim.caption, b)) return false;
        opt_ += item(QLatin1String(key), lim.on ? fmt : QString());
        return true;
    }

    bool runOptionsSecond()
    {
        opt_ += item(QStringLiteral("FETCH_YN"), yn(!in_.noFetch));
        if (!limitItem("FETCH_ROW", in_.maxFetch, "txtMaxFetchR1", Num::Double)) return false;
        // Three parts joined by "|": mode M with 10 and 100 gives "M|10|100".
        opt_ += item(QStringLiteral("FETCH_MODE"), in_.fetchMode + QLatin1Char('|') + QString::number(in_.initFetch)
                                                       + QLatin1Char('|') + QString::number(in_.nextFetch));
        if (!limitItem("MAX_RTM", in_.maxRunTime, "txtMaxRunTimeR1", Num::Int16)) return false;
        if (!limitItem("MAX_RATIO", in_.maxRatio, "txtMaxRunTimeRatio", Num::Double)) return false;
        // This text keeps its raw line breaks inside the item, hence the check for lines that
        // would begin a section. The DO_ID value below has its breaks encoded and is checked for
        // the break token instead.
        QString replace;
        if (in_.replaceSql.on) {
            replace = crlfLines(in_.replaceSql.text);
            if (!noSeparator(replace, in_.replaceSql.caption, QStringLiteral("txtReplaceSQL"))) return false;
            if (!noSectionLine(replace, in_.replaceSql.caption, QStringLiteral("txtReplaceSQL"))) return false;
        }
        opt_ += item(QStringLiteral("REPLACE_STR"), replace);
        if (!limitItem("STATS_DELAY_TM", in_.delayTm, "txtDelayTm", Num::Int16)) return false;

        // The sleep time has no tick box, so an empty value is refused; "0" is accepted.
        const QString sleep = numValue(in_.sleep);
        if (sleep.isEmpty())
            return refuse(QStringLiteral("SQL 수행간 \"Sleep Time (ms)\" 조건을 지정해야 합니다."), QStringLiteral("txtSleep"));
        if (!toInt16(sleep))
            return refuse(QStringLiteral("SQL 수행간 \"Sleep Time (ms)\" 조건은 정수값을 지정해야 합니다."),
                          QStringLiteral("txtSleep"));
        opt_ += item(QStringLiteral("SLEEP_TM_SQLRUN"), sleep);

        if (!dateFormat("SET_NLS_DTF", in_.nlsDateFmt, "txtSetNLSParam")) return false;
        if (!dateFormat("DT_FMT", in_.baseDateFmt, "txtBaseDTFmt")) return false;

        const QString desc = trimBlanks(crlfLines(in_.runDesc));
        if (!noSeparator(desc, in_.runDescCaption, QStringLiteral("txtRunDesc"))) return false;
        if (!noSectionLine(desc, in_.runDescCaption, QStringLiteral("txtRunDesc"))) return false;
        opt_ += item(QStringLiteral("RUN_DESC"), desc);
        opt_ += item(QStringLiteral("FILE_LOG_LEVEL"), QString::number(in_.fileLogIndex));

        // EXECUTE writes placeholders and leaves startId and startCid of the result unset. Other
        // modes write real stamps ten minutes apart: at 12:00:00 START_ID is the stamp of 11:50:00
        // and START_CID that of 12:00:00. Both are also returned in the result, equal to what the
        // text holds.
        if (in_.mode == QLatin1String("EXECUTE")) {
            opt_ += item(QStringLiteral("START_ID"), QStringLiteral("#gv_START_ID#"));
            opt_ += item(QStringLiteral("START_CID"), QStringLiteral("#gv_START_CID#"));
        } else {
            r_.startId = mdProc::f_DateToStamp(in_.now.addSecs(-600));
            opt_ += item(QStringLiteral("START_ID"), *r_.startId);
            r_.startCid = mdProc::f_DateToStamp(in_.now);
            opt_ += item(QStringLiteral("START_CID"), *r_.startCid);
        }

        const QString doId = crlfLines(in_.doId);
        // A copy without line breaks, used only to see whether anything was entered. A box holding
        // just breaks and blanks gives an empty DO_ID; otherwise the breaks are kept, and "12" and
        // "34" on two lines become "12{VBCRLF}34".
        QString bare = doId;
        bare.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        QString doIdValue;
        if (!trimBlanks(bare).isEmpty()) {
            if (!noSeparator(doId, in_.doIdCaption, QStringLiteral("txtDoId"))) return false;
            if (!noBreakToken(doId, in_.doIdCaption, QStringLiteral("txtDoId"))) return false;
            doIdValue = QString(doId).replace(CRLF, VBCRLF);
        }
        opt_ += item(QStringLiteral("DO_ID"), doIdValue);
        opt_ += item(QStringLiteral("PART_CNT"), in_.partCnt);
        opt_ += item(QStringLiteral("PART_BY"), in_.partBy);
        return true;
    }

    // The section tokens are written even when nothing follows them, so the joined text has the
    // same sections in the same order for each run.
    bool sections()
    {
        addCon_ = QStringLiteral("@ADDCON@");
        sessParam_ = QStringLiteral("@SESPARAM@");
        if (in_.addCon.on && !trimBlanks(in_.addCon.text).isEmpty()) {
            const QString text = crlfLines(in_.addCon.text);
            if (!noSeparator(text, in_.addCon.caption, QStringLiteral("txtAddCon"))) return false;
            if (!noBreakToken(text, in_.addCon.caption, QStringLiteral("txtAddCon"))) return false;
            QString line = text;
            // The pair is reduced to one CR before single line feeds are converted, so a CRLF
            // becomes one "{VBCRLF}" and not two.
            line.replace(CRLF, QStringLiteral("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
            line.replace(QLatin1Char('\r'), VBCRLF);
            addCon_ += line;
            // The condition is kept a second time with real line breaks, framed by SQL comment
            // lines, for use inside a statement.
            r_.addCon = CRLF + QStringLiteral("---- Add Condition ------ ") + CRLF + text
                + QStringLiteral("--------------------------") + CRLF;
        }
        if (in_.sessParam.on && !trimBlanks(in_.sessParam.text).isEmpty()) {
            QString text = crlfLines(in_.sessParam.text);
            if (!noSeparator(text, in_.sessParam.caption, QStringLiteral("txtSessParam"))) return false;
            if (!noBreakToken(text, in_.sessParam.caption, QStringLiteral("txtSessParam"))) return false;
            // Every line break, lone CR included: raw, it would end the section line for its reader.
            text.replace(CRLF, QStringLiteral("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
            sessParam_ += text.replace(QLatin1Char('\r'), VBCRLF);
        }
        // A bare Y or N directly after the token, without a key or a closing "!@!".
        warmUp_ = QStringLiteral("@WARMUP@") + yn(in_.warmUp);
        return true;
    }

    // With user U, password P, alias A and type X the value is "U::P::A::X", or "U::P::A::1::X"
    // with the flag. The position of the type thus depends on withFlag, and a type beginning with
    // TIBERO adds address, port and SID after it.
    QString connItem(const QString& key, const ConnRow& row, bool withFlag)
    {
        QStringList f{row.user, row.password, row.alias};
        if (withFlag) f << (row.same ? QStringLiteral("1") : QStringLiteral("0"));
        f << row.type;
        if (row.type.startsWith(QLatin1String("TIBERO"))) f << row.ip << row.port << row.sid;
        return key + QStringLiteral(":=") + f.join(FIELD_SEP) + END;
    }

    // Blanks are trimmed only to test for missing values; connItem writes the fields as they were
    // typed. The row's suffix is added to the box name so that the failure points at the right
    // row.
    bool checkRow(const ConnRow& row)
    {
        const QString s = row.suffix;
        if (trimBlanks(row.user).isEmpty())
            return refuse(QStringLiteral("USER NAME을 지정해야 합니다."), QStringLiteral("txtUID") + s);
        // An ODBC data source may hold the credentials itself, or the database use none.
        if (trimBlanks(row.password).isEmpty() && !isOdbcAlias(row.alias))
            return refuse(QStringLiteral("PASSWORD을 지정해야 합니다."), QStringLiteral("txtPWD") + s);
        if (trimBlanks(row.alias).isEmpty())
            return refuse(QStringLiteral("SERVICE NAME을 지정해야 합니다."), QStringLiteral("txtService") + s);
        struct Field {
            const QString& value;
            const char* name;
            const char* box;
        };
        const bool tibero = row.type.startsWith(QLatin1String("TIBERO"));
        const Field fields[] = {{row.user, "USER NAME", "txtUID"},   {row.password, "PASSWORD", "txtPWD"},
                                {row.alias, "SERVICE NAME", "txtService"}, {row.ip, "IP ADDRESS", "txtIp"},
                                {row.port, "PORT", "txtPort"},        {row.sid, "SID", "txtSid"}};
        // Address, port and SID are checked only for a TIBERO type, since connItem leaves them out
        // otherwise.
        const int count = tibero ? 6 : 3;
        for (int i = 0; i < count; ++i) {
            const QString cap = trimBlanks(row.caption) + QLatin1Char(' ') + QLatin1String(fields[i].name);
            const QString box = QLatin1String(fields[i].box) + s;
            for (const QString& sep : {END, FIELD_SEP})
                if (fields[i].value.contains(sep)) return refuse(separatorMsg(cap, sep), box);
            // A trailing ':' merges with the "::" after it; the item's last field (a Tibero SID; for
            // Oracle the type) ends before "!@!".
            const bool last = tibero && i == count - 1;
            // The user "A:" before the password "P" would be written "A:::P", which splits into
            // "A" and ":P".
            if (!last && fields[i].value.endsWith(QLatin1Char(':'))) return refuse(endingMsg(cap, QStringLiteral(":")), box);
            if (last && fields[i].value.endsWith(END.left(2))) return refuse(endingMsg(cap, END.left(2)), box);
            if (!noSectionLine(fields[i].value, cap, box)) return false;
        }
        // A null character means the alias has nothing left open; otherwise the message shows the
        // opening character that lacks its partner.
        if (const QChar open = odbcAliasUnclosed(row.alias); !open.isNull())
            return refuse(cleanCaption(trimBlanks(row.caption) + QStringLiteral(" SERVICE NAME")) + QStringLiteral(" 값의 ")
                              + quoted(open) + QStringLiteral("가 닫히지 않았습니다."),
                          QStringLiteral("txtService") + s);
        return true;
    }

    // The rows R and T1 are checked in each run, T2 only with useT2 and T3 only for a fly run, so
    // an unused row may stay blank; its item is then written empty. cnT1 and cnT2 share the key
    // CN_T, so they can be told apart only by their field in the result.
    bool connections()
    {
        if (!checkRow(in_.rowR)) return false;
        dbCon_ = QStringLiteral("@DBCON@") + connItem(QStringLiteral("CN_R"), in_.rowR, false);
        if (!checkRow(in_.rowT1)) return false;
        r_.cnT1 = connItem(QStringLiteral("CN_T"), in_.rowT1, true);
        if (!in_.useT2) {
            r_.cnT2 = item(QStringLiteral("CN_T"), {});
        } else {
            if (!checkRow(in_.rowT2)) return false;
            r_.cnT2 = connItem(QStringLiteral("CN_T"), in_.rowT2, true);
        }
        if (!in_.flyRun) {
            r_.cnS = item(QStringLiteral("CN_S"), {});
        } else {
            if (!checkRow(in_.rowT3)) return false;
            r_.cnS = connItem(QStringLiteral("CN_S"), in_.rowT3, true);
        }
        return true;
    }

    // A reference, not a copy: the input must stay alive and unchanged while run() works.
    const ParamInput& in_;
    ParamResult r_;
    QString prj_, cat_, addCon_, sessParam_, opt_, warmUp_, dbCon_;
};

} // namespace

// Existing pairs are reduced to a line feed first; otherwise a CRLF would turn into CR CR LF. A
// lone CR is left as it is, which is why sections() converts it separately.
QString crlfLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.replace(QLatin1Char('\n'), CRLF);
}

// Each call gets its own Builder, so nothing from an earlier call or a refused one carries over.
ParamResult buildParams(const ParamInput& in)
{
    return Builder(in).run();
}

} // namespace replay
