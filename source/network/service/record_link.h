#pragma once

class IServiceLink;

/// The service client as the records see it.
IServiceLink& GetRecordLink();
