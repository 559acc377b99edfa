#pragma once
// The financial statements of the chosen month, from the checked entries
// of BooksCtl. Headless (QtCore only); GUI thread, needs a live BooksCtl.

#include "bookkeeping/BkRtns.h"

// The year's result: the amounts debited to revenue and expense accounts
// less the amounts credited to them (a loss is positive), summed over
// Entries. It lands on the profit account l640 so the balance sheet
// balances.
TAmount ComputeProfit();
