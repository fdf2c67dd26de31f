#include "tools/balance/economy.h"

int PrintEconomy(std::ostream& out, const std::string&) {
    out << "(the world map is not packaged yet)\n";
    return 0;
}
