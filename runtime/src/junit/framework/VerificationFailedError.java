package junit.framework;

import tavlin.runtime.CheckFailure;

/**
 * Thrown when a check of a test (a verify method or fail) does not hold.
 * The runner reports it as a failure; any other Throwable is an error.
 */
public class VerificationFailedError extends CheckFailure {
    private static final long serialVersionUID = 1L;

    public VerificationFailedError() {
        super();
    }

    public VerificationFailedError(String message) {
        super(message);
    }
}
