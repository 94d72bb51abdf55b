-- The offering formula's table: the client loads it and calls none of it.
HeavenFormular = {}
