// What the leak check of the test programs leaves to others: JACK's client
// library opens a Berkeley DB for its metadata, and when the server goes away
// while a client opens, the DB's failed opening keeps what it allocated. Those
// blocks are libdb's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdb-5.3.so\n";
}
