#include "client/Tickets/TicketsProtocol.h"

namespace zelframe {

tickets_t TicketsProtocol::tickets;

}  // namespace zelframe
