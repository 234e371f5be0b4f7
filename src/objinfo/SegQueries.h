#pragma once

#include "objinfo/ObjQueries.h"

// Segment-grid lists of the object window: its segments (step 4), partition keys (step 5) and LOB
// columns (step 6). Values stand as the driver's bind tokens, like every other object query.
namespace objinfo {

// Segments of the object; for a partitioned kind one row per partition and a subtotal row.
// A single-partition kind ("TAB_PARTITION", "IDX_PARTITION") has no list: empty text.
QString segmentListQuery(const ObjArgs& a, const QueryCtx& c);
QString partKeyQuery(const ObjArgs& a);
// LOB columns: plain, partition or subpartition form; the Tibero template on Tibero
QString lobListQuery(const ObjArgs& a, const QueryCtx& c);
// The slot texts of a step (4, 5, 6); any other step gives six empty texts
QStringList stepQueries(int step, const ObjArgs& a, const QueryCtx& c);

} // namespace objinfo
