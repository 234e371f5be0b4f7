#pragma once

#include "app/Globals.h"

#include <QString>

// Plan statement templates that other windows fill and run on their own connection.
namespace mdSQL {

// Kind "PLAN" and one of the modes "REAL_LAST", "REAL_ALL", "LOG", "EXPLAN_PLAN_COST",
// "EXPLAN_PLAN_NO_COST", "CREATE_PLAN_TAB" (exact case); anything else gives the empty text.
// tableName is read by CREATE_PLAN_TAB only, facts (the time item's version gate) by EXPLAN_PLAN_COST
// only. Slots "@dblink@", "@stmt_id@" and markers ":sql_id", ":phv", ":cno" are left for the caller.
QString f_GetPlanSQL(const QString& kind, const QString& mode, const QString& tableName, bool showOwner,
                     const app::DbFacts& facts = {});

// "REAL_LAST" (the repository plan table repOwner.planTab, slot "@prjinfo@") or "REAL_LAST_ONLINE"
// (the live cursor, slot "@tuneinfo@" twice; the flags and the table do not change it).
QString f_GetRunPlanSQL(const QString& mode, bool showOwner, bool withStats, const QString& repOwner = {},
                        const QString& planTab = {});

} // namespace mdSQL
