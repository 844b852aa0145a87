/*
 * Empty type in extras that includes nothing.
 */
#pragma once
struct Extra {};
