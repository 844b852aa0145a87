#pragma once
// Gives the calling thread a name that debuggers, `top -H` and `ps -L` show.

namespace engine {

// At most 15 characters are kept (the system's limit); does nothing where threads have no names.
void NameThisThread(const char* name);

}  // namespace engine
