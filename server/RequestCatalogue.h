// The requests of the feature screens as the test server reads them: per
// message id (or HTTP command) the generated reader of the request body and
// the generated writer of a reply, so that controllers can be tested end to
// end against the test server.
#pragma once
#include <string>
#include <vector>

namespace zeltest {

struct CatalogueEntry {
  int id;     // message id, or the command of the HTTP envelope
  bool http;  // carried in the HTTP envelope to the friend service
  const char* request;
  // Reads the payload with the generated reader and writes it back: false,
  // with the reason, when reading fails or the bytes are not exactly what
  // the structure writes (a field missing, extra, out of order or of
  // another type).
  bool (*read)(const std::vector<unsigned char>& payload, std::string* error);
  // A reply of the id as the generated writer writes a default-constructed
  // structure (result 0); empty for commands whose reply is not described.
  std::vector<unsigned char> (*reply)();
};

const std::vector<CatalogueEntry>& requestCatalogue();
const CatalogueEntry* findCatalogueEntry(int id, bool http);

}  // namespace zeltest
