#include "host/zel/priority_mutex.h"

#include <pthread.h>

namespace zel {

// The base has been set up as an ordinary mutex, which holds no resources, and nobody has used it yet.
PriorityInheritingMutex::PriorityInheritingMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(native_handle(), &attributes);
    pthread_mutexattr_destroy(&attributes);
}

}  // namespace zel
