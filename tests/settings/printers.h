/*
 * GoogleTest finds these overloads by argument-dependent lookup, so each sits in the namespace of
 * the type it prints.
 */
#pragma once
// Readable failure messages for what the settings tests compare.

#include "ui/settings.h"

#include <QByteArray>
#include <QStringList>
#include <ostream>

namespace wurlo {
inline void PrintTo(const Settings &s, std::ostream *os)
{
    *os << '{' << s.toleranz << ", " << s.interval << ", " << s.rekord << ", " << s.left << ", " << s.top << (s.soundOff ? ", sound off}" : "}");
}
}  // namespace wurlo

// Spaces stay readable, while a line end "\r\n" shows up as %0D%0A.
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"' << b.toPercentEncoding(" ").toStdString() << '"';
}

// An empty list prints as [].
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
