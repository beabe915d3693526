#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A CSV reader written from RFC 4180 alone, knowing nothing of the program's
// own writer: records end with CR LF (the last one may lack it), fields are
// separated by commas and taken as they stand, blanks included. A field is
// quoted only when its first character is a double quote; inside the quotes a
// comma, CR and LF are text and a doubled quote stands for one, and the
// closing quote must end the field. A field without quotes may not hold a
// quote, CR or LF. Other characters are text (the RFC names printable ASCII;
// the files read here are UTF-8).
class Rfc4180Reader
{
public:
    // The records of `text`, each a list of fields; `ok` false, and the records
    // read so far, when the text is not of that form.
    static QList<QStringList> read(const QString &text, bool *ok = nullptr);
};
