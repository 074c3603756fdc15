# Sound effect targets.
