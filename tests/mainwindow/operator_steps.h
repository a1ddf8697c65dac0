#pragma once
// Small steps of an operator shared by the window tests.

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/sender.h"

namespace qm::test {

// The operator picks a row of a combo box (its change event fires).
inline void pick(qm::TComboBox* combo, int index)
{
    combo->setItemIndex(index);
    combo->OnChange(qm::Sender::of(static_cast<qm::Component&>(*combo)));
}

// The texts of message boxes, in UTF-8, one a line.
inline std::string texts(const std::vector<std::string>& boxes)
{
    std::string all;
    for (const std::string& t : boxes)
        all += qm::gbk::toUtf8(t) + "\n";
    return all;
}

} // namespace qm::test
