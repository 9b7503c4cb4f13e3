/*
 * Reduces a platform list to the bare names that choosePlatform stores as its tries.
 */
#include "ui/platform/process/windowsystem.h"

namespace wurlo {

QByteArrayList platformNames(const QByteArray &list)
{
    QByteArrayList names;
    for (const QByteArray &part : list.split(';'))
        for (const QByteArray &word : part.split(':'))
            if (!word.isEmpty()) {
                names << word.toLower();
                // The first non-empty word ends the part: ":XCB:a;;b" gives "xcb", "b".
                break;
            }
    return names;
}

}  // namespace wurlo
