#pragma once
// The transaction listing: the month's book file as it stands, line by line
// with its line numbers, without checking it; lines carrying balances
// forward ("BTD", "MTD", "QTD", "YTD") are left out. Headless (QtCore
// only); GUI thread, needs a live BooksCtl.

#include <QString>

void PrintBooks(const QString& outputName);
