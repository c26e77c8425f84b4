// The executable: hands over to the program's entry at once.
#include "lib/start_up.h"

int main(int argc, char** argv) { lmf::main_entry(argc, argv); }
