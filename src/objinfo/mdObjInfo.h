#pragma once

#include "db/Connections.h"
#include "objinfo/ObjQueries.h"

#include <QSize>

#include <functional>
#include <QString>

class frmObjInfo;
class QWidget;

namespace mdProc {

// Object lookup: opens an object window for the selected node of gv_CurPlanTree (empty spec) or for
// the object written as owner:name:kind. db names the database; nullptr takes the object-info connection with the
// current facts, and the lookup then reads the last login. requester: the window that asked, held
// while the new window fills; once it went, the new window goes unseen.
void GetObj(const QString& mode, const QString& spec, const QString& link, const db::DbRef* db = nullptr,
            QWidget* requester = nullptr);

// Fills win: step 0 the whole window, 4/5/6 the segment grid. Runs on win->db.
void s_ObjInfo(frmObjInfo* win, const QString& owner, const QString& name, const QString& kind, int step,
               const QString& sourceMode, const QString& parent, const QString& partName, const QString& subPartName,
               const QString& dbLink);

} // namespace mdProc

namespace objinfo {

// Request steps 1 and 2: a new window at index count of gv_ObjForms (index 0 unused), its index in txtID
frmObjInfo* newObjForm(QWidget* owner = nullptr);
// The database an unnamed request runs on: the object-info connection with the current facts
db::DbRef currentDb();
// Busy pointer of the plan tree in gv_CurPlanTree, if any
void planTreeBusy(bool on);
// The whole screen in twips
QSize screenTwips();

// Where a full fill takes its slot texts: fullFillQueries unless replaced (a test database of another
// dialect); returns the previous source, an empty one restores the dictionary queries.
using SlotSource = std::function<QStringList(const ObjArgs&, const QueryCtx&)>;
SlotSource setSlotSource(SlotSource s);
QStringList slotTexts(const ObjArgs& a, const QueryCtx& c);

enum class SlotOutcome { Skipped, Failed, Filled, NotFound };
// One query slot (0..5) into its grid: bind, log file, asynchronous run, fill, layout, captions.
SlotOutcome runSlot(frmObjInfo& win, int slot, const QString& tokenised, const ObjArgs& a);

} // namespace objinfo
