#pragma once
// quorvane --check-content: loads every track table, builds every template and
// checks the sequences, printing one summary line. 0 when sound, 1 with the reason.
#include <ostream>

namespace qv {

int CheckContent(std::ostream& out);

}  // namespace qv
