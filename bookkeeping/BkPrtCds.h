#pragma once
// The account code list: the divisions used this month and the asset,
// liability, expense and revenue accounts in two columns (assets always;
// the others when the month's entries use them). Headless (QtCore only);
// GUI thread, needs a live BooksCtl whose AccountCodesUsed is current.

#include <QString>

void PrintAccountCodes(const QString& outputName);
