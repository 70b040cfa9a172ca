// The resource library's own source, empty: qt_add_resources compiles the pictures in beside it,
// and CMake wants a library to have at least one source of its own.
