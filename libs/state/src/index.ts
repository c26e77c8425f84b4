export * from './saveErrorToastMiddleware';
export * from './slices/authSlice';
export * from './slices/emptySlices';
export * from './slices/jobsSlice';
export * from './store';
