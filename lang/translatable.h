#pragma once

// Marks an English text that a player reads, so that xgettext puts it in the catalogues'
// template (po/kesmora-patcher.pot). It is the text itself: translated() looks it up when it
// is shown.
#define N_(english) english
